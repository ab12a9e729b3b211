// Filter mode: tools that paint a mask on the centred spectrum, the filtered
// picture computed live beside it, presets, undo, and masks on disk.
//
// It paints on the spectrum view it is given and reads the run the demo
// shows; everything else goes by signals. A tool or a preset needs the
// centred forward spectrum, which only the window can run: the menu's and
// the bar's tools and presets ask for it (toolRequested, presetRequested),
// and the window calls SelectTool or AskPreset once it is shown.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/filters/FilterMask.h"
#include "core/run/RunSettings.h"
#include "core/filters/FilterPresets.h"
#include "core/filters/MaskTools.h"

class QAction;
class QActionGroup;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QPainter;
class QUndoStack;
class QWidget;
class TDemoCore;
struct TFilterSource;
class TImageView;
class TLiveFilter;
class TPrompts;
class TRememberedSettings;
class TRunTickets;
class TSavedFiles;

enum class TFilterTool : std::uint8_t {
    None,  // the normal demo
    BrushRemove,
    BrushRestore,
    SpotPair,
    LowPass,   // drag the radius that is kept
    HighPass,  // drag the radius that is removed
    Band,      // drag from the inner to the outer radius removed
    Wedge,     // a line through the origin, from the radius pressed on out
    Rectangle
};

// A frequency ringed on the spectrum with its partner: a pair of peaks
// found, red while it is removed.
struct TSpectrumMark {
    TFrequency at;
    bool removed = true;
};

// What the left view shows in filter mode.
enum class TLeftView : std::uint8_t { Input, Filtered, Difference };

// What filter mode's tools need shown: the centred forward spectrum (Reorder
// on, InvFFT off) of a picture or a 1-D signal, and a linear modulus, which
// shows little but the centre's one bright bin, on a log scale unless filter
// mode is on already (then the scale stays as chosen).
void ShowForFilterMode(TRunSettings& settings, bool filtering);

class TFilterMode : public QObject {
    Q_OBJECT

public:
    // Paints on `spectrum`; `core` and `tickets` are the shown run and
    // whether a picture run is pending; the brush's size and softness are
    // remembered by `remembered`. All outlive this object.
    TFilterMode(QWidget* window, TImageView* spectrum, const TDemoCore& core, const TRunTickets& tickets,
                TPrompts* prompts, TRememberedSettings* remembered);
    ~TFilterMode() override;

    // What it adds to the window: File's (save filtered, load and save
    // mask), Edit's (undo, redo), its menu, and the bar shown in filter mode.
    QList<QAction*> FileActions() const;
    QList<QAction*> EditActions() const;
    QMenu* Menu() const { return FMenu; }
    QWidget* Bar() const { return FBar; }

    // Chooses a tool; None leaves filter mode. The spectrum shown must be
    // the centred forward one (the window runs it first).
    void SelectTool(TFilterTool tool);
    bool InFilterMode() const { return FTool != TFilterTool::None; }
    TFilterTool FilterTool() const { return FTool; }
    // After the shown run changed: a new picture gets a new mask (the same
    // input keeps its mask and history); a spectrum that is not the centred
    // forward one ends filter mode.
    void RunShown();
    // Presets wait while a picture run is pending.
    void UpdateActions();

    // A preset replacing the mask, one undo step: kind and edge as --filter
    // and --edge take them ("lowpass:20", "butterworth:4"). Raises
    // EFilterTextError for a wrong text. In filter mode only.
    void ApplyPreset(const QString& kind, const QString& edge = QStringLiteral("hard"));
    // The preset the mask is, when it is the last preset applied and has
    // not changed since (also after undoing to it); none otherwise.
    std::optional<TFilterPreset> PresetShown() const;
    // Whether the mask keeps every frequency whole (or there is none).
    bool MaskKeepsAll() const;
    // The bin of frequency `at` and its mirror removed, or the only ones
    // kept; one undo step each. In filter mode only.
    void RemovePair(TFrequency at);
    void KeepOnlyPair(TFrequency at);
    // A mask file (a picture or .npy data) replacing the mask, one undo
    // step. Raises what LoadMaskFile raises; then the mask stays.
    void LoadMask(const QString& fileName);
    // Filter > Low-pass… and the others: the dialog, then the preset.
    void AskPreset(TFilterKind kind);
    // A spot pair removed at a point of the centred spectrum image (pixel
    // coordinates, as the view shows it), with its radius in bins; one undo step.
    void AddSpotPair(double x, double y, double radius);

    void ShowFilteredView(TLeftView which);
    TLeftView LeftView() const { return FLeftView; }
    // What the left view shows now: the input outside filter mode or before
    // a filtered picture is ready.
    TLeftView ShownLeftView() const;
    // The picture the left view shows instead of the input, or null; its caption.
    const QImage* LeftPicture() const;
    QString LeftCaption() const;
    QString SpectrumCaption() const;
    // The readout over the filtered picture or the difference; empty over the input.
    QString Readout(QPoint pixel) const;

    // What the mask filters: the bytes and spectrum of the run filter mode
    // last took up; null before the first. A pending run may replace it.
    const std::shared_ptr<const TFilterSource>& Source() const;
    // Values taken off the filtered picture (periodic noise fitted as
    // sinusoids; null: none), and the marks ringed on the spectrum.
    void SetSubtracted(std::shared_ptr<const std::vector<double>> subtracted, std::vector<TSpectrumMark> marks);
    // Centres the spectrum view on a frequency, magnified at least 4 times.
    void CentreOn(TFrequency frequency);

    // The mask, unshifted (core/filters/FilterMask.h); empty outside a 2-D run.
    const TFilterMask& FilterMask() const { return FMask; }
    QUndoStack* FilterUndo() const { return FUndo; }
    // The newest filtered picture and difference shown, and whether a newer
    // one is being computed; how many computations started for this run.
    const QImage& FilteredPicture() const { return FFiltered; }
    // A 1-D signal's filtered values, as the filtered plot shows them; empty for pictures.
    std::span<const double> FilteredValues() const
    {
        return FFilteredValues ? std::span<const double>(*FFilteredValues) : std::span<const double>();
    }
    const QImage& DifferencePicture() const { return FDifference; }
    // The tint drawn over the spectrum (MaskTint.h), in its centred layout.
    const QImage& MaskTintPicture() const { return FTint; }
    bool FilterPending() const;
    int FilterComputations() const;
    // Brush size (radius in bins) and softness (0..1).
    double BrushSize() const;
    double BrushSoftness() const;
    void SetBrushSize(double size);
    void SetBrushSoftness(double softness);

    // In filter mode, File > Export data also writes what the filter made
    // and its weights, as --save-data does: the names of those files.
    QStringList WriteData(TSavedFiles& files) const;
    // The mask as a 16-bit grey PNG; another suffix is refused.
    void SaveMask(const QString& fileName);
    // A 1-D signal's filtered values, by the file's suffix (core/filters/FilterFiles.h:
    // SaveFilteredSignal). Raises what that raises, and EFileError before
    // the first filtered values are ready.
    void SaveFilteredData(const QString& fileName);
    // Whether the filter works on a 1-D signal.
    bool FiltersSignal() const;

signals:
    // A tool or preset chosen from the menu or the bar.
    void toolRequested(TFilterTool tool);
    void presetRequested(TFilterKind kind);
    // Filter mode began or ended: its bar shows or hides.
    void modeChanged(bool filtering);
    // The left view's picture or the captions changed.
    void leftViewChanged();
    // What an action did, for the status line ("Mask saved to …").
    void statusMessage(const QString& text);
    // Save filtered picture: the picture, and the words the save uses.
    void saveRequested(const QImage& picture, const QString& title, const QString& what, const QString& namePart);
    // Save mask: the window asks for the file, then calls SaveMask.
    void maskSaveRequested();
    // Save filtered data (a 1-D signal's): the window asks for the file, then calls SaveFilteredData.
    void filteredDataSaveRequested();
    // Another picture's run: a new mask, and what was found in the last one is gone.
    void sourceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions(QWidget* window);
    void CreateMenu(QWidget* window);
    void CreateBar(QWidget* window);
    void RequireMask() const;
    void MaskChanged();
    void PushMaskEdit(const QString& text, TMaskChange&& change);
    void Mouse(const QMouseEvent& event);
    void PaintTint(QPainter& painter);
    void ShowHint();
    QString Hint() const;
    void LoadMaskClick();

    TImageView* FSpectrum;
    const TDemoCore& FCore;
    const TRunTickets& FTickets;
    TPrompts* FPrompts;

    TFilterTool FTool = TFilterTool::None;
    TLeftView FLeftView = TLeftView::Filtered;
    TFilterMask FMask;
    std::optional<TFilterPreset> FLastPreset;
    QImage FTint;
    std::vector<TSpectrumMark> FMarks;
    QImage FFiltered;
    QImage FDifference;
    std::shared_ptr<const std::vector<double>> FFilteredValues;
    QUndoStack* FUndo;
    std::unique_ptr<TLiveFilter> FLive;

    QWidget* FBar = nullptr;  // the tools, their settings and a hint, in filter mode
    QLabel* FHint = nullptr;
    QMenu* FMenu = nullptr;
    QActionGroup* FToolActions = nullptr;
    QActionGroup* FLeftViewActions = nullptr;
    QAction* ActShowMask = nullptr;
    QAction* ActInvertMask = nullptr;
    QAction* ActClearMask = nullptr;
    QAction* ActLoadMask = nullptr;
    QAction* ActSaveMask = nullptr;
    QAction* ActSaveFiltered = nullptr;
    QAction* ActUndo = nullptr;
    QAction* ActRedo = nullptr;
    QList<QAction*> FPresetActions;
    QDoubleSpinBox* EBrushSize = nullptr;
    QDoubleSpinBox* EBrushSoftness = nullptr;

    // A drag: its change so far, where it started and last was, and
    // whether Shift turned the tool's paint round.
    std::optional<TMaskChange> FDragChange;
    TFrequency FDragStart, FDragLast;
    bool FDragRestore = false;
    std::optional<QPoint> FHover;  // where the mouse is over the spectrum, for the brush's outline
};
