#include "core/DecodeLimit.h"

#include <QImageReader>

namespace {

// The most pixels the demo takes (8192 x 8192) at 8 bytes per pixel, what
// Qt decodes a picture of 16 bits per channel into.
constexpr int cDecodeLimitMiB = 512;

}  // namespace

void UsePictureDecodeLimit()
{
    static const bool set = [] {
        QImageReader::setAllocationLimit(cDecodeLimitMiB);
        return true;
    }();
    (void)set;
}
