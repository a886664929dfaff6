// The native half of com.qv.kiln.Kiln. It reaches the JVM only through the pointers that it is handed, so the library
// also loads where there is none.

#include <jni.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bridge/PendingHttpRequests.h"
#include "kiln/kiln.h"
#include "module/Module.h"
#include "platform/base/Strings.h"

namespace {

constexpr const char* kHostClass = "com/qv/kiln/Bridge";
constexpr jint kLocalReferencesPerCall = 8;

JavaVM* machine = nullptr;
jclass _androidJavaClass = nullptr;
std::atomic<kiln_module*> module = nullptr;
double nextFrameSeconds = 0;

/// A Java text's units, copied out: Java's collector never waits on what is done with them.
std::u16string UnitsOf(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(length, u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return units;
}

// Texts cross as UTF-16: JNI's own UTF-8 form writes an emoji as two invalid sequences.
std::string FromJava(JNIEnv* env, jstring text) {
    return text ? Kiln::Utf::FromUtf16(UnitsOf(env, text)) : std::string();
}

/// What is kept of a Java text that is refused unread: its first and last units, its length in UTF-8, and the ids of
/// the requests of `live` that it may answer, found in one search of its units.
Kiln::RefusedHostText Refused(JNIEnv* env, jstring text, kiln_module* live) {
    const std::u16string units = UnitsOf(env, text);
    const std::u16string_view whole(units);
    const std::size_t kept = std::min(whole.size(), Kiln::RefusedHostText::kKeptBytes);
    return {Kiln::Utf::FromUtf16(whole.substr(0, kept)), Kiln::Utf::FromUtf16(whole.substr(whole.size() - kept)),
            Kiln::Utf::Utf8Length(whole),
            KavriFramework::PendingHttpRequests::FindIn(whole, Kiln::AwaitedRequestIds(live))};
}

jstring ToJava(JNIEnv* env, const char* text) {
    const std::u16string units = Kiln::Utf::ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// A method's name may come from the host's own text, and JNI takes malformed names for a fatal error.
bool IsPlainName(std::string_view name) {
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$") == name.npos;
}

/// Frees the local references made while it lives: one frame may call the host any number of times.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env(env) {
        if (env->PushLocalFrame(kLocalReferencesPerCall) == JNI_OK) return;
        env->ExceptionClear();
        throw std::bad_alloc();
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() { env->PopLocalFrame(nullptr); }

private:
    JNIEnv* env;
};

void RethrowJavaException(JNIEnv* env) {
    const jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return;
    env->ExceptionClear();
    const jmethodID describe = env->GetMethodID(env->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
    const auto description = static_cast<jstring>(env->CallObjectMethod(thrown, describe));
    env->ExceptionClear();
    throw std::runtime_error(FromJava(env, description));
}

jclass HostClass(JNIEnv* env) {
    if (!_androidJavaClass) {
        const jclass found = env->FindClass(kHostClass);
        RethrowJavaException(env);
        _androidJavaClass = static_cast<jclass>(env->NewGlobalRef(found));
    }
    return _androidJavaClass;
}

/// Throws rather than returning a code, so that the bridge learns the Java exception's message. Its only caller is
/// the module, in this same library.
int CallHost(void* /*user*/, const char* method, const char* text) {
    JNIEnv* env = nullptr;
    if (machine->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return 1;
    if (!IsPlainName(method)) throw std::invalid_argument("the host's method has no valid name");

    const LocalFrame frame(env);
    const jclass host = HostClass(env);
    const jmethodID target = env->GetStaticMethodID(host, method, "(Ljava/lang/String;)V");
    RethrowJavaException(env);
    const jstring argument = ToJava(env, text);
    RethrowJavaException(env);
    env->CallStaticVoidMethod(host, target, argument);
    RethrowJavaException(env);
    return 0;
}

bool Check(JNIEnv* env, kiln_result result) {
    if (result == KILN_OK) return true;
    const jclass type = env->FindClass("java/lang/IllegalStateException");
    const jmethodID construct = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    env->Throw(static_cast<jthrowable>(env->NewObject(type, construct, ToJava(env, kiln_last_error()))));
    return false;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* loader, void* /*reserved*/) {
    machine = loader;
    return JNI_VERSION_1_6;
}

JNIEXPORT void Java_com_qv_kiln_Kiln_create(JNIEnv* env, jclass, jstring settingsFile, jstring persistentFolder,
                                            jstring builtInFolder, jint width, jint height, jboolean hasGraphics) {
    const std::string settings = FromJava(env, settingsFile);
    const std::string persistent = FromJava(env, persistentFolder);
    const std::string builtIn = FromJava(env, builtInFolder);
    const kiln_config config{.settings_file = settingsFile ? settings.c_str() : nullptr,
                             .persistent_folder = persistentFolder ? persistent.c_str() : nullptr,
                             .built_in_folder = builtInFolder ? builtIn.c_str() : nullptr,
                             .width = width,
                             .height = height,
                             .no_graphics = hasGraphics ? 0 : 1,
                             .on_call = &CallHost};
    kiln_module* created = nullptr;
    if (Check(env, kiln_create(&config, &created))) module = created;
}

JNIEXPORT void Java_com_qv_kiln_Kiln_destroy(JNIEnv* env, jclass) {
    if (!Check(env, kiln_destroy(module))) return;
    module = nullptr;
    if (_androidJavaClass) env->DeleteGlobalRef(std::exchange(_androidJavaClass, nullptr));
}

JNIEXPORT jboolean Java_com_qv_kiln_Kiln_frame(JNIEnv* env, jclass, jboolean redraw) {
    kiln_frame_result result{};
    if (!Check(env, kiln_frame(module, redraw ? KILN_DRAW_ALWAYS : KILN_DRAW_WHEN_CHANGED, &result))) return JNI_FALSE;
    nextFrameSeconds = result.next_frame_s;
    return result.drew != 0;
}

JNIEXPORT jdouble Java_com_qv_kiln_Kiln_nextFrameSeconds(JNIEnv*, jclass) {
    return nextFrameSeconds;
}

JNIEXPORT void Java_com_qv_kiln_Kiln_resize(JNIEnv* env, jclass, jint width, jint height) {
    Check(env, kiln_resize(module, width, height));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_pause(JNIEnv* env, jclass) {
    Check(env, kiln_pause(module));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_resume(JNIEnv* env, jclass) {
    Check(env, kiln_resume(module));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_pointer(JNIEnv* env, jclass, jint pointer, jint phase, jfloat x, jfloat y) {
    const bool isPhase = phase >= KILN_POINTER_DOWN && phase <= KILN_POINTER_CANCEL;
    Check(env,
          kiln_pointer(module, pointer, isPhase ? static_cast<kiln_pointer_phase>(phase) : KILN_POINTER_CANCEL, x, y));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_key(JNIEnv* env, jclass, jint key, jboolean isDown) {
    Check(env, kiln_key(module, key, isDown));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_text(JNIEnv* env, jclass, jstring text) {
    Check(env, kiln_text(module, FromJava(env, text).c_str()));
}

JNIEXPORT void Java_com_qv_kiln_Kiln_deliver(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    // No text is shorter in UTF-8 than in UTF-16 units, so a long one is measured and refused before it is copied.
    if (text && static_cast<std::size_t>(env->GetStringLength(text)) > Kiln::kLongestDelivery) {
        kiln_module* const live = module;
        Check(env, Kiln::DeliverTooLong(live, FromJava(env, object).c_str(), FromJava(env, method).c_str(),
                                        Refused(env, text, live)));
        return;
    }
    Check(env, kiln_deliver(module, FromJava(env, object).c_str(), FromJava(env, method).c_str(),
                            FromJava(env, text).c_str()));
}

}  // extern "C"
