// zolt_host: the desktop host. Loads a game library (default: the game's libgame.so next to
// this program, else the engine demo), creates a GL context, starts the game through its
// renderer initialisation like the phone does, and runs frames: in an SDL2 window, or with
// --headless offscreen for a given number of frames, writing screenshots.
//
// Like the phone, the host runs the Java side: it starts a Java VM with the Java stand-in's
// classes and has the VM load the library, so the library's JNI_OnLoad runs and its calls into
// the Java side go through the real bridge. --no-java loads the library without a VM.
//
// --autoplay starts the driver the library registered (the host interface's automation hook);
// it runs before each frame, and its status ends the loop and sets the exit code.
#include <SDL.h>
#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/host/HostInterface.h"

namespace {

using NativeInit = void (*)(void* env, void* thiz, int width, int height);

struct Tap {
    float x, y;
    int frame;
};
struct Shot {
    std::string path;
    int frame;
};
struct Text {
    std::string text;
    int frame;
};

struct Options {
    std::string library;
    bool java = true;
    std::vector<std::string> javaOptions;
    bool headless = false;
    int frames = -1;  // headless 120, window until closed
    int width = 640;
    int height = 960;
    float dt = 1.0f / 64;
    bool paced = false;  // headless frames take dt of real time each (answers from servers keep up)
    std::vector<Tap> taps;
    std::vector<int> backs;
    std::vector<Shot> shots;
    std::vector<Text> texts;
    std::vector<int> deletes;
    std::vector<int> recreates;
    std::vector<int> backgrounds;
    std::vector<int> foregrounds;
    bool autoplay = false;  // the library's driver plays; its status ends the run
    std::string autoplayArgument;
    std::string output = ".";  // the driver's folder for its files
};

void usage() {
    std::fprintf(stderr,
                 "usage: zolt_host [--library PATH] [--no-java] [--java-option OPT] [--headless]\n"
                 "                 [--frames N] [--size WxH] [--dt S] [--paced]\n"
                 "                 [--tap X,Y@FRAME] [--back@FRAME] [--text TEXT@FRAME] [--delete@FRAME]\n"
                 "                 [--screenshot PATH@FRAME] [--recreate@FRAME] [--background@FRAME]\n"
                 "                 [--foreground@FRAME] [--autoplay[=ARG]] [--output DIR]\n"
                 "Without --headless a window opens and runs until closed (or for --frames); headless\n"
                 "runs 120 frames unless told, as fast as they go; --paced gives each dt of real\n"
                 "time, so replies from servers keep up. --frames 0 runs until the game ends.\n"
                 "Coordinates are frame pixels from the top left; FRAME counts from 0. The Java side\n"
                 "runs in a VM with lib/dovrakit.jar and the desktop answers\n"
                 "lib/dovrakit-desktop.properties (DOVRAKIT_HELPER_PROPERTIES names another file);\n"
                 "--java-option passes a VM option.\n"
                 "--autoplay starts the library's driver (ARG is the library's: \"skip\" for the game's),\n"
                 "which plays until it passes or fails; its status is the exit code (0 only when it\n"
                 "passed), and --frames, if given, bounds it. --output is the driver's folder for its\n"
                 "files (default: the current directory).\n");
}

// Splits "value@frame".
bool splitAt(const std::string& arg, std::string& value, int& frame) {
    const size_t at = arg.rfind('@');
    if (at == std::string::npos) return false;
    value = arg.substr(0, at);
    char* end = nullptr;
    const long f = std::strtol(arg.c_str() + at + 1, &end, 10);
    if (end == arg.c_str() + at + 1 || *end != '\0' || f < 0 || f > INT_MAX) return false;
    frame = static_cast<int>(f);
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        std::string value;
        int frame = 0;
        if (a == "--library" && hasValue) {
            o.library = argv[++i];
        } else if (a == "--no-java") {
            o.java = false;
        } else if (a == "--java-option" && hasValue) {
            o.javaOptions.push_back(argv[++i]);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a.rfind("--autoplay=", 0) == 0) {
            o.autoplay = true;
            o.autoplayArgument = a.substr(std::strlen("--autoplay="));
        } else if (a == "--output" && hasValue) {
            o.output = argv[++i];
            if (o.output.empty()) return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--paced") {
            o.paced = true;
        } else if (a == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 0) return false;
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0 ||
                o.width > 8192 || o.height > 8192) {
                return false;
            }
        } else if (a == "--dt" && hasValue) {
            o.dt = std::strtof(argv[++i], nullptr);
            if (!(o.dt >= 0) || o.dt > 10) return false;
        } else if (a == "--tap" && hasValue && splitAt(argv[++i], value, frame)) {
            Tap t{0, 0, frame};
            if (std::sscanf(value.c_str(), "%f,%f", &t.x, &t.y) != 2) return false;
            o.taps.push_back(t);
        } else if (a.rfind("--back@", 0) == 0 && splitAt(a, value, frame)) {
            o.backs.push_back(frame);
        } else if (a.rfind("--delete@", 0) == 0 && splitAt(a, value, frame)) {
            o.deletes.push_back(frame);
        } else if (a.rfind("--recreate@", 0) == 0 && splitAt(a, value, frame)) {
            o.recreates.push_back(frame);
        } else if (a.rfind("--background@", 0) == 0 && splitAt(a, value, frame)) {
            o.backgrounds.push_back(frame);
        } else if (a.rfind("--foreground@", 0) == 0 && splitAt(a, value, frame)) {
            o.foregrounds.push_back(frame);
        } else if (a == "--text" && hasValue && splitAt(argv[++i], value, frame)) {
            o.texts.push_back(Text{value, frame});
        } else if (a == "--screenshot" && hasValue && splitAt(argv[++i], value, frame)) {
            o.shots.push_back(Shot{value, frame});
        } else {
            return false;
        }
    }
    return true;
}

std::string programDir() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.rfind('/'));
}

std::string defaultLibrary() {
    const std::string lib = programDir() + "/../lib/";
    for (const char* name : {"libgame.so", "libzolt_demo.so"}) {
        if (access((lib + name).c_str(), R_OK) == 0) return lib + name;
    }
    return "";
}

#ifndef ZOLT_JVM_LIBRARY
#define ZOLT_JVM_LIBRARY "libjvm.so"
#endif

// Starts a Java VM with the stand-in's classes and has it load the library (System.load from
// the launcher class, so the library belongs to the class loader of the Java side's classes and
// its natives bind to them). The VM stays until the process ends.
bool loadThroughJava(const Options& o) {
    void* jvmLib = dlopen(ZOLT_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (jvmLib == nullptr) {
        std::fprintf(stderr, "zolt_host: cannot load the Java VM (%s): %s\n", ZOLT_JVM_LIBRARY, dlerror());
        return false;
    }
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVm>(dlsym(jvmLib, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        std::fprintf(stderr, "zolt_host: %s has no JNI_CreateJavaVM\n", ZOLT_JVM_LIBRARY);
        return false;
    }
    const std::string lib = programDir() + "/../lib/";
    // -Xrs: the VM leaves SIGTERM, SIGINT and SIGHUP to the host, whose loop ends the engine on
    // them; the VM's own handler would run the process's exit while the main thread still draws.
    std::vector<std::string> texts = {"-Xrs", "-Djava.class.path=" + lib + "dovrakit.jar"};
    const char* properties = std::getenv("DOVRAKIT_HELPER_PROPERTIES");
    if (properties == nullptr || *properties == '\0')
        texts.push_back("-Ddovrakit.helper.properties=" + lib + "dovrakit-desktop.properties");
    texts.insert(texts.end(), o.javaOptions.begin(), o.javaOptions.end());
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "zolt_host: the Java VM did not start\n");
        return false;
    }
    jclass launcher = env->FindClass("org/dovrakit/lib/DesktopLauncher");
    jmethodID load =
        launcher != nullptr ? env->GetStaticMethodID(launcher, "load", "(Ljava/lang/String;)V") : nullptr;
    if (load == nullptr) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        std::fprintf(stderr, "zolt_host: the Java stand-in has no DesktopLauncher.load\n");
        return false;
    }
    jstring path = env->NewStringUTF(o.library.c_str());
    env->CallStaticVoidMethod(launcher, load, path);
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(launcher);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        std::fprintf(stderr, "zolt_host: the Java VM could not load %s\n", o.library.c_str());
        return false;
    }
    return true;
}

std::string absolutePath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

bool at(const std::vector<int>& frames, int frame) {
    for (int f : frames) {
        if (f == frame) return true;
    }
    return false;
}

// Feeds what is scheduled for `frame`, before the frame runs: GL re-creation (the context is
// lost and made again, and the game's initialisation runs again, as when the phone gives the
// renderer a new surface), background and foreground, a tap (began and ended), keys, text.
void scheduledInput(const ZoltHostInterface* api, const Options& o, int frame, NativeInit init) {
    if (at(o.recreates, frame)) {
        api->destroyContext();
        if (!api->createHeadlessContext(o.width, o.height)) {
            std::fprintf(stderr, "zolt_host: the GL context could not be made again\n");
        }
        init(nullptr, nullptr, o.width, o.height);
    }
    if (at(o.backgrounds, frame)) api->enterBackground();
    if (at(o.foregrounds, frame)) api->enterForeground();
    for (const Tap& t : o.taps) {
        if (t.frame != frame) continue;
        api->touch(ZOLT_TOUCH_BEGAN, 0, t.x, t.y);
        api->touch(ZOLT_TOUCH_ENDED, 0, t.x, t.y);
    }
    if (at(o.backs, frame)) api->key(ZOLT_KEY_BACK);
    for (const Text& t : o.texts) {
        if (t.frame == frame) api->insertText(t.text.c_str());
    }
    if (at(o.deletes, frame)) api->deleteBackward();
}

// Window events of one pass: mouse as touch 0, Escape as back, F1 as menu, text input and
// Backspace to the attached text field, minimise and restore as background and foreground,
// closing as end. The engine switches SDL text input on while a text field is attached.
void pumpEvents(const ZoltHostInterface* api, bool& mouseDown) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool textInput = SDL_IsTextInputActive() == SDL_TRUE;
        switch (e.type) {
            case SDL_QUIT:
                api->end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    api->touch(ZOLT_TOUCH_BEGAN, 0, static_cast<float>(e.button.x),
                               static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) {
                    api->touch(ZOLT_TOUCH_MOVED, 0, static_cast<float>(e.motion.x),
                               static_cast<float>(e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    api->touch(ZOLT_TOUCH_ENDED, 0, static_cast<float>(e.button.x),
                               static_cast<float>(e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) api->key(ZOLT_KEY_BACK);
                if (e.key.keysym.sym == SDLK_F1) api->key(ZOLT_KEY_MENU);
                if (e.key.keysym.sym == SDLK_BACKSPACE && textInput) api->deleteBackward();
                if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && textInput) {
                    api->insertText("\n");
                }
                break;
            case SDL_TEXTINPUT:
                if (textInput) api->insertText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) api->enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) api->enterForeground();
                break;
            default:
                break;
        }
    }
}

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) {
    g_stopSignal = signal;
}

// TERM, INT and HUP end the loop between frames, so the engine shuts down on the main thread.
// Caught from the start: SDL then keeps its own handlers out, and one that comes while the VM
// starts ends the run before its first frame.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Headless: frames of exactly dt, as fast as they go or (paced) one per dt of real time. Window: events
// first, frames with the measured time, paced to the director's frame interval, then the buffers are swapped.
// Screenshots are taken after the frame has drawn. Returns the exit code.
int run(const ZoltHostInterface* api, const Options& o, NativeInit init) {
    if (o.headless) {
        if (!api->createHeadlessContext(o.width, o.height)) {
            std::fprintf(stderr, "zolt_host: no offscreen GL context; running without drawing\n");
        }
    } else if (!api->createWindow("zolt", o.width, o.height)) {
        std::fprintf(stderr, "zolt_host: cannot open a window (try --headless)\n");
        return 1;
    }
    init(nullptr, nullptr, o.width, o.height);
    if (o.autoplay) {
        const char* error = "";
        if (!api->startDriver(o.autoplayArgument.c_str(), o.output.c_str(), &error)) {
            std::fprintf(stderr, "zolt_host: the driver did not start: %s\n", error != nullptr ? error : "");
            api->end();
            api->stepFrame(0);
            return 1;
        }
        std::printf("zolt_host: the driver plays%s%s, output in %s\n", o.autoplayArgument.empty() ? "" : " ",
                    o.autoplayArgument.c_str(), o.output.c_str());
        std::fflush(stdout);
    }
    // With the driver only --frames bounds the loop; the driver bounds its own waits.
    const int frames = o.frames >= 0 ? o.frames : (o.headless && !o.autoplay ? 120 : 0);
    int failures = 0;
    int frame = 0;
    bool running = true;
    bool mouseDown = false;
    int driverStatus = ZOLT_DRIVER_RUNNING;
    for (; running && (frames == 0 || frame < frames); ++frame) {
        if (g_stopSignal != 0) break;
        if (!o.headless) pumpEvents(api, mouseDown);
        if (o.autoplay) {
            const char* message = "";
            driverStatus = api->driveFrame(&message);
            if (driverStatus != ZOLT_DRIVER_RUNNING) {
                std::fprintf(driverStatus == ZOLT_DRIVER_PASSED ? stdout : stderr,
                             "zolt_host: the driver %s: %s\n",
                             driverStatus == ZOLT_DRIVER_PASSED ? "passed" : "failed",
                             message != nullptr ? message : "");
                std::fflush(stdout);
                break;
            }
        }
        scheduledInput(api, o, frame, init);
        const Uint64 start = SDL_GetPerformanceCounter();
        running = (o.headless ? api->stepFrame(o.dt) : api->renderFrame()) != 0;
        for (const Shot& s : o.shots) {
            if (s.frame != frame) continue;
            if (running && api->saveScreenshot(s.path.c_str())) {
                std::printf("zolt_host: screenshot %s\n", s.path.c_str());
            } else {
                std::fprintf(stderr, "zolt_host: could not write screenshot %s\n", s.path.c_str());
                ++failures;
            }
        }
        if (o.headless && o.paced && running) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const double wait = o.dt - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        if (!o.headless && running) {
            api->swapBuffers();
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const double wait = api->animationInterval() - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    if (running) {
        api->end();
        api->stepFrame(0);  // shuts the engine down
    }
    std::printf("zolt_host: %d frames%s\n", frame, running ? "" : ", the game ended");
    std::fflush(stdout);
    if (g_stopSignal != 0) {
        std::fprintf(stderr, "zolt_host: stopped by signal %d\n", static_cast<int>(g_stopSignal));
        return 128 + g_stopSignal;
    }
    if (o.autoplay && driverStatus == ZOLT_DRIVER_RUNNING) {
        std::fprintf(stderr, "zolt_host: the driver failed: %s before it finished\n",
                     running ? "the frame limit came" : "the game ended");
        return 1;
    }
    if (o.autoplay && driverStatus != ZOLT_DRIVER_PASSED) return 1;
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    catchStopSignals();
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (o.library.empty()) o.library = defaultLibrary();
    if (o.library.empty()) {
        std::fprintf(stderr, "zolt_host: no game library found; pass --library PATH\n");
        return 2;
    }
    o.library = absolutePath(o.library);
    if (o.java && !loadThroughJava(o)) return 1;
    // With the VM the library is loaded already; this finds it.
    void* lib = dlopen(o.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "zolt_host: cannot load %s: %s\n", o.library.c_str(), dlerror());
        return 1;
    }
    auto getInterface = reinterpret_cast<ZoltHostInterfaceFunction>(dlsym(lib, "zoltHostInterface"));
    auto init = reinterpret_cast<NativeInit>(dlsym(lib, "Java_org_dovrakit_lib_DovrakitRenderer_nativeInit"));
    const ZoltHostInterface* api = getInterface != nullptr ? getInterface() : nullptr;
    if (api == nullptr || init == nullptr) {
        std::fprintf(stderr, "zolt_host: %s is not a game library of this engine\n", o.library.c_str());
        return 1;
    }
    if (api->version != ZOLT_HOST_INTERFACE_VERSION) {
        std::fprintf(stderr, "zolt_host: %s has host interface version %d; this host takes version %d only\n",
                     o.library.c_str(), api->version, ZOLT_HOST_INTERFACE_VERSION);
        return 1;
    }
    std::printf("zolt_host: %s (%s, %dx%d)\n", o.library.c_str(), o.headless ? "headless" : "window", o.width,
                o.height);
    if (o.java) std::printf("zolt_host: the Java side runs in a VM\n");
    std::fflush(stdout);
    // The library stays loaded until the process ends: its static objects may be used at exit.
    return run(api, o, init);
}
