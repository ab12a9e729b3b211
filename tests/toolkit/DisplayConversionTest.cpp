/*
 * Pins down how complex results become grey levels, and what is left behind when a conversion
 * fails. A conversion measures the range of the chosen quantity first and scales to 0..255
 * afterwards, so an error can come from either pass. The one-call conversions overwrite Re with
 * the quantity, and the tests rely on that or copy the input first. The last test runs the
 * one-call form and the measure-then-scale form on the same data and expects equal bytes and equal
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

struct Case {
    const char* what;
    TOutputKind kind;
    TComplexArray input;
    // The loop picks its branch by error, not by this list: the "empty" case has no bytes and no
    // error, and must succeed.
    std::vector<int> bytes;  // empty: conversion fails with the message
    const char* error = nullptr;
};

std::vector<int> AsInts(const TByteDynArray& b)
{
    return {b.begin(), b.end()};
}

TEST(ComplexToBytes1D, Table)
{
    // Negated, this gives a negative zero: atan2(0, -1) is pi and atan2(-0, -1) is -pi, so the
    // same point lands on byte 255 or 0.
    const double i0 = 0.0;
    // Max starts just above 0, which explains the negative rows: for -2 and -1 the range is -2..0,
    // so -1 gives 1 * 255 / 2 = 127.5, cut to 127. A constant modulus of 1 has min = max and ends
    // in 0 / 0, while zeros keep the tiny starting max and give 0. Phase uses the fixed range
    // -pi..pi, so i gives 0.75 * 255 = 191.25, cut to 191.
    const Case cases[] = {
        {"zeros, modulus", okModule, TComplexArray(4), {0, 0, 0, 0}},
        {"zeros, real", okReal, TComplexArray(3), {0, 0, 0}},
        {"zeros, imag", okImag, TComplexArray(2), {0, 0}},
        {"zeros, phase", okPhase, TComplexArray(3), {127, 127, 127}},
        {"real -1 0 1", okReal, {{-1, 0}, {0, 0}, {1, 0}}, {0, 127, 255}},
        {"real -2 -1", okReal, {{-2, 0}, {-1, 0}}, {0, 127}},
        {"real constant negative", okReal, {{-3, 0}, {-3, 0}, {-3, 0}}, {0, 0, 0}},
        {"real single negative", okReal, {{-2, 0}}, {0}},
        {"modulus 0 and 5", okModule, {{0, 0}, {3, 4}}, {0, 255}},
        {"modulus single", okModule, {{3, 4}}, {}, "Invalid floating point operation"},
        {"modulus constant", okModule, TComplexArray(4, TComplex{1, 0}), {}, "Invalid floating point operation"},
        {"phase quadrants", okPhase, {{1, 0}, {-1, i0}, {-1, -i0}, {0, 1}, {0, -1}, {0, 0}}, {127, 255, 0, 191, 63, 127}},
        {"phase constant i", okPhase, TComplexArray(3, TComplex{0, 1}), {191, 191, 191}},
        {"imag", okImag, {{5, -2}, {7, 2}}, {0, 255}},
        {"kind above 3 is imag", static_cast<TOutputKind>(9), {{5, -2}, {7, 2}}, {0, 255}},
        {"modulus overflow", okModule, {{1, 0}, {1.7e308, 1.7e308}}, {}, "Floating point overflow"},
        {"range overflow", okReal, {{-1e308, 0}, {1e308, 0}}, {}, "Floating point overflow"},
        {"empty", okModule, {}, {}},
    };
    for (const auto& c : cases) {
        TComplexArray a = c.input;
        // 77 is a marker: a byte that still holds it was not written.
        TByteDynArray bytes(a.size(), 77);
        if (c.error) {
            try {
                ComplexToBytes1D(a, bytes, c.kind);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const EMathError& e) {
                EXPECT_STREQ(e.what(), c.error) << c.what;
            }
            // In these cases 0 / 0 arises at the first element, before its byte is stored, so the
            // whole marker fill must survive.
            if (std::string(c.error) == "Invalid floating point operation") {
                EXPECT_EQ(AsInts(bytes), std::vector<int>(a.size(), 77)) << c.what << ": bytes written";
            }
        } else {
            ComplexToBytes1D(a, bytes, c.kind);
            EXPECT_EQ(AsInts(bytes), c.bytes) << c.what;
        }
    }
}

TEST(ComplexToBytes1D, QuantitiesStayInRe)
{
    TComplexArray a = {{0, 0}, {3, 4}};
    TByteDynArray bytes(2);
    ComplexToBytes1D(a, bytes, okModule);
    EXPECT_EQ(a[0].Re, 0.0);
    EXPECT_EQ(a[1].Re, 5.0);
    // Im keeps its 4, so the element now holds {5, 4}, and a second modulus conversion would start
    // from different data.
    EXPECT_EQ(a[1].Im, 4.0);

    // On overflow the elements before the failing one already hold their quantity.
    TComplexArray b = {{3, 4}, {1.7e308, 1.7e308}, {6, 8}};
    EXPECT_THROW(ComplexToBytes1D(b, bytes, okModule), EOverflow);
    EXPECT_EQ(b[0].Re, 5.0);
    EXPECT_EQ(b[1].Re, 1.7e308);
    // Measuring stopped at element 1, so this Re is still the input 6 and not the modulus 10.
    EXPECT_EQ(b[2].Re, 6.0);
}

TEST(ComplexToBytes1D, ShortByteArrayGrows)
{
    TComplexArray a = {{-1, 0}, {0, 0}, {1, 0}};
    TByteDynArray bytes;
    ComplexToBytes1D(a, bytes, okReal);
    EXPECT_EQ(AsInts(bytes), (std::vector<int>{0, 127, 255}));
}

TEST(ComplexToBytes1D, NonzeroMinimumCanTopOutAt254)
{
    // (v - min) * 255 / (max - min) rounds just below 255 for this range.
    TComplexArray a = {{0.1, 0}, {0.7, 0}};
    TByteDynArray bytes(2);
    ComplexToBytes1D(a, bytes, okReal);
    // Repeats the conversion's order of operations, multiply before divide, so that it rounds the
    // same way; the byte is the truncated quotient.
    const double q = ((0.7 - 0.1) * 255) / (0.7 - 0.1);
    EXPECT_EQ(bytes[1], static_cast<int>(q));
    EXPECT_EQ(bytes[0], 0);
}

TEST(ComplexToBytes2D, PhaseUsesTheMeasuredRange)
{
    // The phases are 0 and -pi/2. The 2-D form stretches this measured range to 255 and 0, where
    // the fixed 1-D range would give 127 and 63.
    TComplex2DArray m = {{{1, 0}, {0, -1}}, {{1, 0}, {0, -1}}};
    TByte2DArray bytes(2, TByteDynArray(2));
    ComplexToBytes2D(m, bytes, okPhase);
    EXPECT_EQ(bytes, (TByte2DArray{{255, 0}, {255, 0}}));

    // A constant phase leaves no range in 2-D and ends in 0 / 0, although the 1-D form turns the
    // same values into 191.
    TComplex2DArray constant(2, TComplexArray(2, TComplex{0, 1}));
    try {
        ComplexToBytes2D(constant, bytes, okPhase);
        FAIL();
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(ComplexToBytes2D, ConvertsTheSquareAndLeavesLongerRowsAlone)
{
    // Two rows make this a 2 x 2 conversion, and the third column is ignored. The moduli are 0, 5,
    // 10 and 0, so 5 gives 5 * 255 / 10 = 127.5, cut to 127. Had the 9s been measured, the maximum
    // would be about 12.7.
    TComplex2DArray m = {{{0, 0}, {3, 4}, {9, 9}}, {{6, 8}, {0, 0}, {9, 9}}};
    TByte2DArray bytes;
    ComplexToBytes2D(m, bytes, okModule);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(AsInts(bytes[0]), (std::vector<int>{0, 127}));
    EXPECT_EQ(AsInts(bytes[1]), (std::vector<int>{255, 0}));
    EXPECT_EQ(m[0][2].Re, 9.0);
    EXPECT_EQ(m[1][0].Re, 10.0);

    // The second row has one element where two rows require two, so the matrix is refused.
    TComplex2DArray ragged = {{{1, 0}, {2, 0}}, {{1, 0}}};
    EXPECT_THROW(ComplexToBytes2D(ragged, bytes, okReal), std::invalid_argument);

    TComplex2DArray empty;
    EXPECT_NO_THROW(ComplexToBytes2D(empty, bytes, okModule));
}

// The two steps that keep the values give ComplexToBytes1D's and 2D's bytes
// and errors, and change none of the values.
TEST(ComplexToBytes, TheTwoStepsThatKeepTheValuesGiveTheSameBytesAndErrors)
{
    TComplex2DArray spectrum(5, TComplexArray(5));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) spectrum[i][j] = {std::sin(i * 1.7 + j) * 1e3, std::cos(i - j * 2.3) * 7.0};
    const TComplex2DArray constant(3, TComplexArray(3, TComplex{2, 0}));
    // The modulus, about 1.41e308, is still finite; the overflow comes while scaling, when the
    // value is multiplied by 255. Phase converts without error.
    const TComplex2DArray huge = {{{1e308, 1e308}, {0, 0}}, {{0, 0}, {0, 0}}};
    // Modulus, phase and real part meet the NaN while measuring. The imaginary parts are all 0, so
    // that kind succeeds and its bytes are compared.
    const TComplex2DArray notANumber = {{{std::nan(""), 0}, {0, 0}}, {{0, 0}, {1, 0}}};
    const std::pair<const char*, const TComplex2DArray*> matrices[] = {
        {"spectrum", &spectrum}, {"constant", &constant}, {"huge", &huge}, {"NaN", &notANumber}};
    for (const auto& [name, matrix] : matrices) {
        for (const TOutputKind kind : {okModule, okPhase, okReal, okImag}) {
            // A copy, because this conversion overwrites Re and the source matrix serves all four
            // kinds.
            TComplex2DArray destroyed = *matrix;
            TByte2DArray expected, bytes;
            std::string expectedError, error;
            try {
                ComplexToBytes2D(destroyed, expected, kind);
            } catch (const std::exception& e) {
                expectedError = e.what();
            }
            const TComplex2DArray kept = *matrix;
            try {
                // The range is an argument, so measuring finishes, or throws, before any scaling
                // starts.
                ScaleToBytes2D(kept, DisplayRange2D(kept, kind), bytes, kind);
            } catch (const std::exception& e) {
                error = e.what();
            }
            const auto where = std::string(name) + ", kind " + std::to_string(kind);
            EXPECT_EQ(error, expectedError) << where;
            // After an error the outputs may differ in size: the one-call form sizes its array
            // before measuring, while here a failed measurement means that bytes is never sized.
            if (expectedError.empty()) {
                EXPECT_EQ(bytes, expected) << where;
            }
            for (std::size_t i = 0; i < kept.size(); ++i)
                for (std::size_t j = 0; j < kept.size(); ++j)
                    EXPECT_TRUE(std::memcmp(&kept[i][j], &(*matrix)[i][j], sizeof(TComplex)) == 0) << where;

            // The same for the first row as a 1-D array, whose phase has a fixed range.
            TComplexArray destroyedRow = (*matrix)[0];
            TByteDynArray expectedRow, row;
            std::string expectedRowError, rowError;
            try {
                ComplexToBytes1D(destroyedRow, expectedRow, kind);
            } catch (const std::exception& e) {
                expectedRowError = e.what();
            }
            const TComplexArray keptRow = (*matrix)[0];
            try {
                ScaleToBytes1D(keptRow, DisplayRange1D(keptRow, kind), row, kind);
            } catch (const std::exception& e) {
                rowError = e.what();
            }
            EXPECT_EQ(rowError, expectedRowError) << where << ", 1-D";
            if (expectedRowError.empty()) {
                EXPECT_EQ(row, expectedRow) << where << ", 1-D";
            }
            EXPECT_TRUE(std::memcmp(keptRow.data(), (*matrix)[0].data(), keptRow.size() * sizeof(TComplex)) == 0)
                << where << ", 1-D";
        }
    }
}

}  // namespace
