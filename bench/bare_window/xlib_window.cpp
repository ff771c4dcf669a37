// The lowest floor of a start: a plain Xlib window of the game's size and name
// that puts one picture through shared memory (MIT-SHM), as the game's present
// does, and ends a second later. The start figures time it beside the game.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Width = 421;
constexpr int Height = 271;

double now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "no X display with shared memory\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, Width, Height, 0, 0, 0);
    XStoreName(display, window, "Frosto");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);

    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)),
                                    ZPixmap, nullptr, &segment, Width, Height);
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * Height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    shmctl(segment.shmid, IPC_RMID, nullptr);  // gone with the last detach, whatever happens
    auto* pixels = reinterpret_cast<std::uint8_t*>(image->data);
    for (int i = 0; i < image->bytes_per_line * Height; ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);

    const GC gc = DefaultGC(display, screen);
    XEvent event;
    do XNextEvent(display, &event);
    while (event.type != Expose);
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, Width, Height, False);
    XFlush(display);
    const double end = now() + 1.0;
    while (now() < end) {
        while (XPending(display) > 0) XNextEvent(display, &event);
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    XShmDetach(display, &segment);
    XDestroyImage(image);
    shmdt(segment.shmaddr);
    XCloseDisplay(display);
    return 0;
}
