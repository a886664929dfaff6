#include <gmock/gmock.h>

/// The thread sanitiser cannot see how Mesa's software driver, which it did not build, orders its own threads.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
