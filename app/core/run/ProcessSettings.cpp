/*
 * Sets process-wide limits in Qt and in glibc's malloc; without glibc the second function does
 * nothing.
 */
#include "core/run/ProcessSettings.h"

#include <QImageReader>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void UsePictureDecodeLimit()
{
    QImageReader::setAllocationLimit(cPictureDecodeLimitMiB);
}

void KeepFreedMemoryForTheNextRun()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
}
