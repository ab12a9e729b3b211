/*
 * Turns the run on screen into a recipe file and a recipe file back into a run. Both menu actions
 * ask for a file name inside Guarded and do nothing when it comes back empty. Opening only reads,
 * checks and emits runRequested, so starting the run is left to whoever is connected. Saving goes
 * through ShownRequest, which gathers settings and filter from the run controller, filter mode and
 * noise panel and throws when a recipe cannot express them, before any file is written.
 */
#include "recipes/RecipeActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "cli/RenderRun.h"
#include "core/files/RecipeFile.h"
#include "core/files/SavedFile.h"
#include "core/filters/FilterFiles.h"
#include "core/run/DemoErrors.h"
#include "filter/FilterMode.h"
#include "noise/NoisePanel.h"
#include "prompts/Prompts.h"
#include "run/RunController.h"

TRecipeActions::TRecipeActions(QWidget* window, TPrompts* prompts, const TRunController& runs,
                               const TFilterMode& filter, const TNoisePanel& noise)
    : QObject(window), FPrompts(prompts), FRuns(runs), FFilter(filter), FNoise(noise)
{
    ActOpenRecipe = new QAction(tr("Open &recipe..."), this);
    ActOpenRecipe->setObjectName(QStringLiteral("ActOpenRecipe"));
    ActOpenRecipe->setStatusTip(tr("Make a run again from a recipe: its settings, filter and picture"));
    ActSaveRecipe = new QAction(tr("Save re&cipe..."), this);
    ActSaveRecipe->setObjectName(QStringLiteral("ActSaveRecipe"));
    ActSaveRecipe->setStatusTip(
        tr("Save the settings of the run shown, and its filter, as a recipe the command line replays (--recipe)"));
    connect(ActOpenRecipe, &QAction::triggered, this, [this] {
        FPrompts->Guarded([this] {
            if (const QString fileName = FPrompts->AskRecipeToOpen(); !fileName.isEmpty()) OpenRecipe(fileName);
        });
    });
    connect(ActSaveRecipe, &QAction::triggered, this, [this] {
        FPrompts->Guarded([this] {
            // Beside the picture as NAME-recipe.json.
            const QFileInfo suggested(FRuns.SuggestedFileName(QStringLiteral("recipe")));
            // SuggestedFileName always ends in .png, so only that last suffix is swapped: for
            // cat.v2.jpg it gives cat.v2-recipe.png, offered here as cat.v2-recipe.json.
            const QString offered = suggested.absoluteDir().filePath(suggested.completeBaseName() + QStringLiteral(".json"));
            if (const QString fileName = FPrompts->AskRecipeToSave(offered); !fileName.isEmpty()) SaveRecipe(fileName);
        });
    });
    UpdateActions();
}

QList<QAction*> TRecipeActions::Actions() const
{
    return {ActOpenRecipe, ActSaveRecipe};
}

void TRecipeActions::UpdateActions()
{
    // Nothing here listens to the runs, so this has to be called again whenever one starts,
    // finishes or fails.
    ActSaveRecipe->setEnabled(FRuns.Shown().demoMode != TDemo::None && !FRuns.Pending());
}

void TRecipeActions::OpenRecipe(const QString& fileName)
{
    const TRecipe recipe = ReadRecipeFile(fileName);
    const TParsed<TRenderRequest> request = RecipeRequest(recipe);
    // A recipe can be readable and still describe no valid run; that comes back as an error text,
    // which gets the file's full path in front.
    if (!request.value)
        throw ERecipeError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                                                        request.error));
    emit runRequested(*request.value);
    emit statusMessage(tr("Recipe %1 opened").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

TRenderRequest TRecipeActions::ShownRequest(bool& painted) const
{
    const TShownState& shown = FRuns.Shown();
    // Only an example's run has `make` set in the shown state; a plain signal leaves it empty and
    // passes.
    if (shown.made.make)
        throw EInvalidGraphicOperation(tr("This example's picture is made by the example, which no recipe can do: "
                                          "save a recipe of a demo, a picture or a signal."));
    TRenderRequest request;
    request.settings = shown.settings;
    painted = false;
    if (!FFilter.InFilterMode()) return request;
    const TNoiseState& noise = FNoise.State();
    // Pairs ticked for another source say nothing about this filter. The null test matters because
    // two missing sources would compare equal.
    const bool sameSource = noise.source && noise.source == FFilter.Source();
    const auto removed = std::count(noise.removed.begin(), noise.removed.end(), true);
    if (sameSource && removed > 0) {
        // With 5 pairs found, 5 ticked goes on, 1 to 4 is refused, and 0 never gets here: the mask
        // alone then decides.
        if (removed != static_cast<qsizetype>(noise.removed.size()))
            throw EInvalidGraphicOperation(tr("A recipe removes every pair of peaks found, or none: tick every pair "
                                              "in the table, or none, before saving it."));
        if (!FFilter.MaskKeepsAll())
            throw EInvalidGraphicOperation(tr("A recipe holds one filter: the mask or the periodic noise found, not "
                                              "both. Clear the mask, or untick the pairs, before saving it."));
        request.noiseRemoval = FNoise.Removal();
    } else if (!FFilter.MaskKeepsAll()) {
        request.filter.preset = FFilter.PresetShown();
        // No preset means the weights exist only in the window, so the caller has to write them to
        // a file.
        painted = !request.filter.preset;
    }
    return request;
}

void TRecipeActions::SaveRecipe(const QString& fileName)
{
    bool painted = false;
    TRenderRequest request = ShownRequest(painted);
    const QFileInfo file(fileName);
    if (painted) {
        request.filter.maskFile = file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral("-mask.npy"));
        // The mask goes first, so that no recipe is written naming a mask that failed to save. For
        // cat-recipe.json it is cat-recipe-mask.npy.
        SaveFile(request.filter.maskFile, [this](QIODevice& out) { WriteMaskNpy(FFilter.FilterMask(), out); });
    }
    const TRecipe recipe = RequestRecipe(request);
    SaveFile(fileName, [&](QIODevice& out) { out.write(RecipeJson(recipe, file.absoluteDir())); });
    const QString where = QDir::toNativeSeparators(file.absoluteFilePath());
    emit statusMessage(painted ? tr("Recipe saved to %1, its mask beside it").arg(where)
                               : tr("Recipe saved to %1").arg(where));
}
