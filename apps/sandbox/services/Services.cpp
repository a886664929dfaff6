#include "sandbox/Options.h"
#include "sandbox/Service.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Analytics.h"

namespace KilnSandbox {

void AddServices(Context& context) {
    context.ServeFolder("/Bundles", context.GetOptions().bundlesFolder);
    context.ServeFolder("/static", context.GetOptions().staticFolder);
    context.Add<Accounts>();
    context.Add<Analytics>();
}

}  // namespace KilnSandbox
