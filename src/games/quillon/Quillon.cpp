#include "games/quillon/Quillon.h"

#include "games/quillon/view/PoolingSystem.h"

namespace QuillonApp {

void RegisterQuillon() {
    RegisterComponents<PoolingSystem>();
}

}  // namespace QuillonApp
