#include "platform/desktop/screen_image.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <new>
#include <vector>

namespace desktop {

namespace {

// Set by the error handler while a shared segment is being attached: a server on
// another machine refuses it.
bool attachRefused = false;

int noteAttachError(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

// The channel layout of the screen when the server can take our 32-bit pixels
// as they are: true colour, 8 bits a channel, in the byte order of this machine.
bool directLayout(platform::PixelLayout& layout) {
    const XVisualInfo* visual = fl_visual;
    if (visual == nullptr || visual->c_class != TrueColor) return false;
    const unsigned long masks[] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    int shifts[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0 || std::popcount(masks[i]) != 8) return false;
        shifts[i] = std::countr_zero(masks[i]);
        if (masks[i] != 0xffUL << shifts[i] || shifts[i] % 8 != 0 || shifts[i] > 24) return false;
    }
    layout = {shifts[0], shifts[1], shifts[2]};
    return true;
}

constexpr bool LittleEndian = std::endian::native == std::endian::little;
constexpr int NativeByteOrder = LittleEndian ? LSBFirst : MSBFirst;
// Red, green, blue in memory order, as FLTK reads 4-byte pixels.
constexpr platform::PixelLayout FltkLayout =
    LittleEndian ? platform::PixelLayout{0, 8, 16} : platform::PixelLayout{24, 16, 8};

}  // namespace

// One picture in a segment shared with the server.
struct SharedImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    int unread = 0;  // puts whose completion the server has not reported yet
};

// How long a wait for the server's completion may take before the game asks the
// server outright (a put into a window that has gone is never completed).
constexpr int CompletionWaitMs = 100;

struct ScreenImage::Store {
    int width = 0;
    int height = 0;
    platform::PixelLayout layout = FltkLayout;
    bool direct = false;  // the server takes our pixels as they are
    bool shmTried = false;
    static inline int completionType = 0;  // the event type of MIT-SHM's completion, once known

    // Shared memory with the server.
    SharedImage shared;

    // FLTK converts and sends.
    std::vector<std::uint32_t> pixels;

    Store() {
        if (live().empty()) Fl::add_system_handler(noteCompletion, nullptr);
        live().push_back(this);
    }
    ~Store() {
        std::erase(live(), this);
        if (live().empty()) Fl::remove_system_handler(noteCompletion);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    static std::vector<Store*>& live() {
        static std::vector<Store*> stores;
        return stores;
    }

    bool haveShared() const { return shared.image != nullptr; }

    // FLTK hands us every event before it looks at it; completions are ours.
    static int noteCompletion(void* event, void*) {
        const auto* xEvent = static_cast<const XEvent*>(event);
        if (completionType == 0 || xEvent->type != completionType) return 0;
        completed(reinterpret_cast<const XShmCompletionEvent*>(xEvent)->shmseg);
        return 1;
    }

    static void completed(ShmSeg segment) {
        for (Store* store : live()) {
            SharedImage& picture = store->shared;
            if (picture.image != nullptr && picture.segment.shmseg == segment && picture.unread > 0)
                --picture.unread;
        }
    }

    // Takes the completions that have come (without FLTK) until the shared
    // picture is read, or gives up after CompletionWaitMs and asks the server.
    void waitUntilRead() {
        int& unread = shared.unread;
        if (unread == 0) return;
        XFlush(fl_display);
        for (int waited = 0; unread > 0 && waited < CompletionWaitMs;) {
            XEvent event;
            const auto isCompletion = [](Display*, XEvent* e, XPointer type) {
                return e->type == *reinterpret_cast<int*>(type) ? True : False;
            };
            if (XCheckIfEvent(fl_display, &event, isCompletion,
                              reinterpret_cast<XPointer>(&completionType))) {
                completed(reinterpret_cast<const XShmCompletionEvent*>(&event)->shmseg);
                continue;
            }
            pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
            if (poll(&connection, 1, 1) == 0) ++waited;
            XEventsQueued(fl_display, QueuedAfterReading);
        }
        if (unread > 0) {
            XSync(fl_display, False);
            unread = 0;
        }
    }

    void releaseShared() {
        if (!haveShared()) return;
        XSync(fl_display, False);
        XShmDetach(fl_display, &shared.segment);
        XDestroyImage(shared.image);  // frees the XImage only: its data is the segment
        shmdt(shared.segment.shmaddr);
        shared = {};
    }

    bool makeShared(int w, int h) {
        XImage*& image = shared.image;
        XShmSegmentInfo& segment = shared.segment;
        image = XShmCreateImage(fl_display, fl_visual->visual, fl_visual->depth, ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (image == nullptr) return false;
        if (image->bits_per_pixel != 32 || image->byte_order != NativeByteOrder ||
            image->bytes_per_line % 4) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        segment.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
        if (segment.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = True;
        bool attached = segment.shmaddr != reinterpret_cast<char*>(-1);
        if (attached) {
            attachRefused = false;
            XErrorHandler previous = XSetErrorHandler(noteAttachError);
            attached = XShmAttach(fl_display, &segment) && (XSync(fl_display, False), !attachRefused);
            XSetErrorHandler(previous);
        }
        // Marked for removal at once: the segment goes when the last of us and the server lets go.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            segment = {};
            return false;
        }
        return true;
    }
};

ScreenImage::ScreenImage() : store_(std::make_unique<Store>()) {}

ScreenImage::~ScreenImage() {
    store_->releaseShared();
}

bool ScreenImage::resize(int width, int height) {
    Store& s = *store_;
    if (width == s.width && height == s.height) return true;
    s.releaseShared();
    s.pixels.clear();
    s.pixels.shrink_to_fit();
    s.width = 0;
    s.height = 0;
    if (width <= 0 || height <= 0) return false;
    fl_open_display();
    if (!s.shmTried) {
        s.shmTried = true;
        platform::PixelLayout layout;
        s.direct = XShmQueryExtension(fl_display) && directLayout(layout);
        if (s.direct) {
            s.layout = layout;
            Store::completionType = XShmGetEventBase(fl_display) + ShmCompletion;
        }
    }
    if (s.direct && !s.makeShared(width, height)) {
        // Never again this run: the server or the system has said no.
        s.direct = false;
        s.layout = FltkLayout;
    }
    if (!s.haveShared()) {
        try {
            s.pixels.resize(static_cast<std::size_t>(width) * height);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    s.width = width;
    s.height = height;
    return true;
}

int ScreenImage::width() const {
    return store_->width;
}

int ScreenImage::height() const {
    return store_->height;
}

platform::ScaledView ScreenImage::view() {
    Store& s = *store_;
    if (s.haveShared()) {
        const XImage* image = s.shared.image;
        return {reinterpret_cast<std::uint32_t*>(image->data),
                static_cast<std::size_t>(image->bytes_per_line) / 4};
    }
    return {s.pixels.data(), static_cast<std::size_t>(s.width)};
}

platform::PixelLayout ScreenImage::layout() const {
    return store_->layout;
}

void ScreenImage::settle() {
    Store& s = *store_;
    if (s.haveShared()) s.waitUntilRead();
}

void ScreenImage::show(int first, int end, int x, int y) {
    Store& s = *store_;
    if (first < 0) first = 0;
    if (end > s.height) end = s.height;
    if (first >= end || s.width == 0) return;
    const int rows = end - first;
    if (s.haveShared()) {
        SharedImage& picture = s.shared;
        XShmPutImage(fl_display, fl_window, fl_gc, picture.image, 0, first, x, y + first,
                     static_cast<unsigned>(s.width), static_cast<unsigned>(rows), True);
        ++picture.unread;
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.pixels.data() +
                                                                   static_cast<std::size_t>(first) * s.width);
        fl_draw_image(bytes, x, y + first, s.width, rows, 4, s.width * 4);
    }
}

bool ScreenImage::shared() const {
    return store_->haveShared();
}

}  // namespace desktop
