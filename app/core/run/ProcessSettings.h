// Settings that hold for the whole process. Library code never makes them:
// the program's main() does, and each test or benchmark main that wants
// the program's conditions, each with its reason.
#pragma once

// The most memory Qt's picture readers may allocate for one picture: the
// most pixels the demo takes (8192 x 8192) at 8 bytes per pixel, which is
// what Qt decodes a picture of 16 bits per channel into. Qt's default
// (256 MiB) would refuse such pictures inside the demo's limits.
constexpr int cPictureDecodeLimitMiB = 512;
void UsePictureDecodeLimit();

// Every 2-D run allocates and frees arrays of up to hundreds of MB. By
// default glibc hands freed memory back to the system at once, and the next
// run then pays for faulting in fresh pages, which costs more than its
// transforms. This keeps up to 256 MiB of freed memory for reuse.
void KeepFreedMemoryForTheNextRun();
