// Starts a program and reports how long it took until one of its windows, shown on the X display, carries
// the given title; leaves the program running and prints its process id, so that a caller can measure it.
//   bench_title_watch TITLE TIMEOUT_MS PROGRAM [ARG...]    prints "MILLISECONDS PID"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <spawn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

extern char** environ;

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string TitleOf(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

bool IsShown(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TITLE TIMEOUT_MS PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    const double timeout = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    // Windows may be gone by the time they are looked at; that is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    pid_t pid = 0;
    // The program's own output goes to standard error: standard output carries only the result.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    if (posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ) != 0) {
        std::perror("posix_spawn");
        return 2;
    }
    std::set<Window> watched;
    auto found = [&](Window window) {
        return IsShown(display, window) && TitleOf(display, window) == wanted;
    };
    while (NowMs() - start < timeout) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = None;
            if (event.type == CreateNotify) {
                window = event.xcreatewindow.window;
                // Selected before the title is read, so that a title set meanwhile still arrives.
                XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
                watched.insert(window);
            } else if (event.type == MapNotify) {
                window = event.xmap.window;
            } else if (event.type == PropertyNotify) {
                window = event.xproperty.window;
            }
            if (window != None && watched.count(window) && found(window)) {
                std::printf("%.1f %d\n", NowMs() - start, static_cast<int>(pid));
                return 0;
            }
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    std::fprintf(stderr, "no window titled \"%s\" within %.0f ms\n", wanted.c_str(), timeout);
    std::printf("- %d\n", static_cast<int>(pid));
    return 1;
}
