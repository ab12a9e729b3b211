// Masks as NumPy data: mask.npy read back to its exact weights, and files
// that are no mask of the run refused, naming what is wrong.
#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>
#include <limits>

#include "core/files/NpyFile.h"
#include "core/filters/FilterFiles.h"
#include "core/filters/MaskData.h"
#include "core/run/DemoErrors.h"

namespace {

// Writes into memory, so that tests can alter single bytes of a valid file before reading it. The
// buffer has to be open before anything is written to it.
QByteArray NpyOf(const TFilterMask& mask)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteMaskNpy(mask, buffer);
    return buffer.data();
}

// Weights that are not whole grey levels, and their own mirror's (a mask
// read is made conjugate-symmetric), of a 2-D run or a 1-D one.
TFilterMask SoftMask(int width, int height)
{
    TFilterMask mask(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Taking the absolute value gives a frequency and its negative the same weight, so
            // making the mask symmetric on reading changes nothing.
            const int fr = std::abs(SignedFrequency(r, height)), fc = std::abs(SignedFrequency(c, width));
            mask.At(r, c) = 1 / (1 + std::pow((fr * fr + fc * fc) / 37.3, 1.7));
        }
    return mask;
}

TEST(MaskData, MaskNpyComesBackToItsExactWeights)
{
    // Unequal sides reveal swapped rows and columns; height 1 is the 1-D run.
    for (const auto& [width, height] : {std::pair{12, 9}, std::pair{16, 16}, std::pair{25, 1}}) {
        const TFilterMask mask = SoftMask(width, height);
        const TFilterMask read = MaskFromNpy(NpyOf(mask), QStringLiteral("m.npy"), width, height);
        EXPECT_EQ(read.Values(), mask.Values()) << width << " x " << height;
    }
}

TEST(MaskData, FilesThatAreNoMaskOfTheRunAreRefused)
{
    const QByteArray good = NpyOf(SoftMask(8, 6));
    // The values are the last 8 * 8 * 6 = 384 bytes, so this is the offset of the first one,
    // whatever the header's length.
    const qsizetype data = good.size() - 8 * 8 * 6;
    QByteArray outside = good;
    const double tooLarge = 1.5;
    // Value 13 in rows of 8 is row 1, column 5, as the expected message says. The non-const data()
    // detaches the copy, so the good bytes stay unchanged.
    std::memcpy(outside.data() + data + 8 * 13, &tooLarge, 8);
    QByteArray notANumber = good;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a check for weights below 0 or above 1 would let it
    // through; it needs a case of its own.
    std::memcpy(notANumber.data() + data, &nan, 8);
    // Each entry spoils one thing in a good file. The text replacements keep the header's length,
    // as with the space after True, so the reader reaches the intended check and not a complaint
    // about size.
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"P5\n8 6\n255\n", "is no NumPy .npy file"},
        {QByteArray(good).replace(6, 1, "\x09"), "version 9"},
        {QByteArray(good).replace("<f8", "<f4"), "holds '<f4' values"},
        {QByteArray(good).replace("'fortran_order': False", "'fortran_order': True "), "Fortran order"},
        {QByteArray(good).replace("(6, 8)", "(8, 6)"), "has the shape (8,6): this run's mask is (6,8)"},
        {good.left(good.size() - 8), "holds 376 bytes of values, not the 384"},
        {good.left(20), "cut short in its header"},
        {outside, "holds 1.5 at row 1, column 5"},
        {notANumber, "holds nan at row 0, column 0"},
    };
    for (const auto& c : cases) {
        try {
            MaskFromNpy(c.bytes, QStringLiteral("m.npy"), 8, 6);
            ADD_FAILURE() << c.message << ": taken";
        } catch (const EInvalidGraphic& error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(QString::fromLatin1(c.message)))
                << c.message << ": " << error.what();
            EXPECT_TRUE(QString::fromStdString(error.what()).contains("m.npy")) << error.what();
        }
    }
}

}  // namespace
