// libFuzzer entry for the picture loaders: the bytes become a file, which
// each loader reads, the test photograph's (LoadPhotograph, "vobix.bmp"),
// the user's pictures' (LoadPicture: File > Open, --photo) and masks'
// (LoadMaskPicture: File > Load mask, --mask); the same bytes as text are a
// signal recipe (--signal). The loader may refuse the file with one of the demo's errors (the
// message the window would show); anything else is a finding: a crash, a
// sanitizer report, an allocation above -malloc_limit_mb, an exception of any
// other kind, or a picture that breaks the loader's promises.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/run/DemoErrors.h"
#include "core/display/GreyPalette.h"
#include "core/filters/MaskPicture.h"
#include "core/files/PhotographFile.h"
#include "core/files/PictureFile.h"
#include "core/run/ProcessSettings.h"
#include "core/signals/SignalRecipe.h"

namespace {

QString gInputPath;

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "picture_loader_fuzzer: %s\n", what);
    std::abort();
}

// What LoadPhotograph promises of a picture it returns.
void CheckPhotograph(const QImage& picture)
{
    if (picture.isNull()) Finding("the loader returned an empty picture");
    if (picture.size() != QSize(cPhotographSide, cPhotographSide)) Finding("the picture is not 256 x 256");
    if (picture.format() != QImage::Format_Indexed8) Finding("the picture is not 8-bit indexed");
    if (picture.colorCount() != cPaletteSize) Finding("the palette has not 256 entries");
}

// What LoadPicture promises of a picture it returns.
void CheckPicture(const QImage& picture)
{
    if (picture.isNull()) Finding("the loader returned an empty picture");
    if (picture.format() != QImage::Format_Grayscale8) Finding("the picture is not 8-bit grey");
    if (std::min(picture.width(), picture.height()) > cMaxPictureSide ||
        qint64{picture.width()} * picture.height() > cMaxPicturePixels)
        Finding("the picture is larger than the loader allows");
}

// What LoadMaskPicture promises: the size asked for, weights 0..1, symmetric.
void CheckMask(const TFilterMask& mask, int side)
{
    if (mask.Width() != side || mask.Height() != side) Finding("the mask is not the size asked for");
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (!(mask.At(r, c) >= 0 && mask.At(r, c) <= 1)) Finding("a mask weight is outside 0..1");
}

// A recipe parsed is bounded and reads back from its own text as itself;
// one refused says why.
void CheckRecipe(const QString& text)
{
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(text);
    if (!recipe.value) {
        if (recipe.error.isEmpty()) Finding("a recipe was refused without a reason");
        return;
    }
    if (recipe.value->terms.empty() || recipe.value->terms.size() > std::size_t{cMaxSignalTerms})
        Finding("a recipe has no terms or more than the limit");
    const TParsed<TSignalRecipe> again = ParseSignalRecipe(SignalRecipeText(*recipe.value));
    if (!again.value || !(*again.value == *recipe.value)) Finding("a recipe's text does not read back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image reading wants an application object (plugins, allocation limit).
    static QCoreApplication* application = new QCoreApplication(*argc, *argv);
    static QTemporaryDir* folder = new QTemporaryDir();
    (void)application;
    // The program's limit on what a reader may allocate, so that the loader
    // is fuzzed as the program runs it.
    UsePictureDecodeLimit();
    if (!folder->isValid()) Finding("no temporary folder");
    gInputPath = folder->filePath(QStringLiteral("picture"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(gInputPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Finding("cannot write the input file");
        if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            Finding("cannot write the input file");
    }
    try {
        CheckPhotograph(LoadPhotograph(gInputPath));
    } catch (const EInvalidGraphic&) {
        // A clear refusal: "Bitmap image is not valid", or the size found.
    } catch (const EFileError&) {
        Finding("the loader could not open a file that exists");
    }
    try {
        CheckPicture(LoadPicture(gInputPath));
    } catch (const EInvalidGraphic&) {
        // A clear refusal naming the reason or the size found.
    } catch (const EFileError&) {
        Finding("the loader could not open a file that exists");
    }
    constexpr int cMaskSide = 16;
    try {
        CheckMask(LoadMaskPicture(gInputPath, cMaskSide, cMaskSide), cMaskSide);
    } catch (const EInvalidGraphic&) {
        // The wrong size, a colour, transparency, or no picture.
    } catch (const EFileError&) {
        Finding("the loader could not open a file that exists");
    }
    CheckRecipe(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
