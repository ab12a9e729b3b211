// The most memory Qt's picture readers may allocate for one picture.
#pragma once

// Sets Qt's allocation limit once per process, before the first read; every
// reader calls it first, so the limit is never written while one is read
// (pictures are read on the GUI thread and on a worker thread).
void UsePictureDecodeLimit();
