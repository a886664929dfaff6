#include <gmock/gmock.h>

/// libsndfile does not free this when it refuses an Ogg file whose headers are cut short.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
