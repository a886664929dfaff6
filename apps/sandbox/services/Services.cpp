#include "sandbox/Options.h"
#include "sandbox/Service.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Analytics.h"
#include "sandbox/services/CardTable.h"
#include "sandbox/services/Channels.h"
#include "sandbox/services/Gateway.h"
#include "sandbox/services/LargePictures.h"
#include "sandbox/services/LyricGame.h"
#include "sandbox/services/Postcards.h"
#include "sandbox/services/Rankings.h"
#include "sandbox/services/Releases.h"
#include "sandbox/services/Samples.h"

namespace KilnSandbox {

void AddServices(Context& context) {
    context.ServeFolder("", context.GetOptions().servedFolder);
    context.Add<Accounts>();
    context.Add<Analytics>();
    context.Add<Channels>();
    context.Add<CardTable>();
    context.Add<Gateway>();
    context.Add<Samples>();
    context.Add<Releases>();
    context.Add<Rankings>();
    context.Add<LyricGame>();
    context.Add<Postcards>();
    context.Add<LargePictures>();
}

}  // namespace KilnSandbox
