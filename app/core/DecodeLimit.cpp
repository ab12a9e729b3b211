#include "core/DecodeLimit.h"

#include <QImageReader>

namespace {

// An 8192 x 8192 picture at 32 bits per pixel: the largest the demo takes.
constexpr int cDecodeLimitMiB = 256;

}  // namespace

void UsePictureDecodeLimit()
{
    static const bool set = [] {
        QImageReader::setAllocationLimit(cDecodeLimitMiB);
        return true;
    }();
    (void)set;
}
