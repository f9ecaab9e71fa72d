#include "image/GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The table's size: a power of two with room for the colours and the transparent index.
int TableSize(std::size_t colours) {
    int size = 2;
    while (size < int(colours) + 1)
        size *= 2;
    return size;
}

int Append(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap MapOf(std::span<const std::uint32_t> colours, int size) {
    std::vector<GifColorType> entries(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries[i + 1] = {GifByteType(colours[i] >> 16), GifByteType(colours[i] >> 8),
                          GifByteType(colours[i])};
    return ColourMap(GifMakeMapObject(size, entries.data()));
}

PixelRows RowsOf(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()),
            std::ptrdiff_t(image.bytesPerLine() / 4), image.width(), image.height()};
}

} // namespace

struct GifWriter::Encoder {
    GifFileType* gif = nullptr;
    ~Encoder() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

GifWriter::GifWriter(int width, int height, int delayCentiseconds, bool loop,
                     const GifPalette& palette)
    : width_(width), height_(height), delay_(std::max(delayCentiseconds, 2)), loop_(loop),
      encoder_(std::make_unique<Encoder>()), palette_(palette) {
    palette_.Freeze(); // its size is the table's: a colour past it goes to a frame's own
}

GifWriter::~GifWriter() = default;

void GifWriter::Fail(const char* what) {
    if (reason_.isEmpty()) reason_ = QString::fromLatin1(what);
}

bool GifWriter::Start() {
    int error = 0;
    encoder_->gif = EGifOpen(&bytes_, Append, &error);
    if (!encoder_->gif) return Fail(GifErrorString(error)), false;
    EGifSetGifVersion(encoder_->gif, true);
    const ColourMap table = MapOf(palette_.Colours(), TableSize(palette_.Size()));
    if (!table || EGifPutScreenDesc(encoder_->gif, width_, height_, 8, 0, table.get()) != GIF_OK)
        return Fail("GIF header not written"), false;
    if (loop_) {
        // The application block players read the repeat count from: 0, for ever.
        static const GifByteType kApplication[] = "NETSCAPE2.0";
        static const GifByteType kRepeat[] = {1, 0, 0};
        if (EGifPutExtensionLeader(encoder_->gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(encoder_->gif, 11, kApplication) != GIF_OK ||
            EGifPutExtensionBlock(encoder_->gif, 3, kRepeat) != GIF_OK ||
            EGifPutExtensionTrailer(encoder_->gif) != GIF_OK)
            return Fail("GIF loop block not written"), false;
    }
    return true;
}

bool GifWriter::PutFrame(FrameRect rect, const PixelRows& current, const PixelRows* previous) {
    ColourMap local;
    if (!IndexPixels(palette_, current, previous, rect, false, indices_)) {
        // A colour the file's palette lacks: this frame brings its own, of its own most
        // frequent colours, and the nearest of them stands in only past 255.
        ColourCounts counts;
        counts.Add(current, rect);
        GifPalette own = counts.Palette();
        own.Freeze();
        IndexPixels(own, current, previous, rect, true, indices_);
        local = MapOf(own.Colours(), TableSize(own.Size()));
        if (!local) return Fail("GIF palette not made"), false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = previous ? GifPalette::kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(encoder_->gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK ||
        EGifPutImageDesc(encoder_->gif, rect.x, rect.y, rect.width, rect.height, false,
                         local.get()) != GIF_OK)
        return Fail("GIF frame not written"), false;
    for (int y = 0; y < rect.height; ++y)
        if (EGifPutLine(encoder_->gif, indices_.data() + std::size_t(y) * std::size_t(rect.width),
                        rect.width) != GIF_OK)
            return Fail("GIF frame not written"), false;
    return true;
}

bool GifWriter::Add(const QImage& frame) {
    if (!reason_.isEmpty()) return false;
    if (frame.width() != width_ || frame.height() != height_ || frame.depth() != 32)
        return Fail("GIF frame of another size"), false;
    if (frames_ == 0 && !Start()) return false;
    const PixelRows current = RowsOf(frame);
    bool put;
    if (frames_ == 0) {
        put = PutFrame({0, 0, width_, height_}, current, nullptr);
    } else {
        const PixelRows previous = RowsOf(previous_);
        FrameRect rect = ChangedRect(previous, current);
        // An unchanged frame still holds its time: one transparent pixel.
        if (rect.Empty()) rect = {0, 0, 1, 1};
        put = PutFrame(rect, current, &previous);
    }
    if (!put) return false;
    previous_ = frame.copy();
    ++frames_;
    return true;
}

QByteArray GifWriter::Finish(QString& reason) {
    if (reason_.isEmpty() && frames_ == 0) Fail("GIF without frames");
    if (reason_.isEmpty()) {
        int error = 0;
        const int closed = EGifCloseFile(encoder_->gif, &error);
        encoder_->gif = nullptr;
        if (closed != GIF_OK) Fail(GifErrorString(error));
    }
    if (!reason_.isEmpty()) {
        reason = reason_;
        return {};
    }
    QByteArray done;
    done.swap(bytes_);
    return done;
}
