#include "platform/desktop/screen_image.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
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

struct ScreenImage::Store {
    int width = 0;
    int height = 0;
    platform::PixelLayout layout = FltkLayout;
    bool direct = false;  // the server takes our pixels as they are
    bool shmTried = false;

    // Shared memory with the server.
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool pending = false;  // a put the server may not have read yet

    // FLTK converts and sends.
    std::vector<std::uint32_t> pixels;

    void releaseShared() {
        if (image == nullptr) return;
        settle();
        XShmDetach(fl_display, &segment);
        XDestroyImage(image);  // frees the XImage only: its data is the segment
        shmdt(segment.shmaddr);
        image = nullptr;
        segment = {};
    }

    void settle() {
        if (!pending) return;
        XSync(fl_display, False);
        pending = false;
    }

    bool makeShared(int w, int h) {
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
        if (s.direct) s.layout = layout;
    }
    if (s.direct && !s.makeShared(width, height)) {
        // Never again this run: the server or the system has said no.
        s.direct = false;
        s.layout = FltkLayout;
    }
    if (s.image == nullptr) {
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
    if (s.image != nullptr) {
        return {reinterpret_cast<std::uint32_t*>(s.image->data),
                static_cast<std::size_t>(s.image->bytes_per_line) / 4};
    }
    return {s.pixels.data(), static_cast<std::size_t>(s.width)};
}

platform::PixelLayout ScreenImage::layout() const {
    return store_->layout;
}

void ScreenImage::settle() {
    store_->settle();
}

void ScreenImage::show(int first, int end, int x, int y) {
    Store& s = *store_;
    if (first < 0) first = 0;
    if (end > s.height) end = s.height;
    if (first >= end || s.width == 0) return;
    const int rows = end - first;
    if (s.image != nullptr) {
        XShmPutImage(fl_display, fl_window, fl_gc, s.image, 0, first, x, y + first,
                     static_cast<unsigned>(s.width), static_cast<unsigned>(rows), False);
        s.pending = true;
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.pixels.data() +
                                                                   static_cast<std::size_t>(first) * s.width);
        fl_draw_image(bytes, x, y + first, s.width, rows, 4, s.width * 4);
    }
}

bool ScreenImage::shared() const {
    return store_->image != nullptr;
}

}  // namespace desktop
