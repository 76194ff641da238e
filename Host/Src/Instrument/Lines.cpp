/*
 * Builds the lines of the measuring pages and draws the map of observed points as text. The
 * factory puts a value into a line and binds it back to that line, so the value fetches its
 * content on demand from the line's survey model or from the instrument. A display mask is an
 * ordered set of line kinds; its dialog creates those lines and gives them one survey model. The
 * map, at each update, takes the instrument's stored points, drops those the current job no longer
 * holds, scales the rest to a fixed grid and replaces its text lines.
 */
#include "GEO_Angles.h"
#include "HFX_Controls.h"
#include "HFX_Jobs.h"
#include "HFX_Texts.h"
#include "Instrument/Instrument.h"
#include "MPX_MapView.h"
#include "MSR_Instrument.h"
#include "RMZ_Measurement.h"
#include "RMZ_SurveyModel.h"
#include "Store/Job.h"
#include "UTL_Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using HOST::Instrument::InstrumentC;

namespace HFX {
namespace {

using ReadingT = SDI::QVRMeasDataC;

/// A value that follows the survey model of its line.
class BoundT {
public:
    void Bind(const GUI::ModelHandlerC* line) { m_line = line; }

protected:
    // Null before Bind, for a line without a model and for a model of another kind, so each caller
    // needs an answer for null. The line is asked at each call, so a model set later is picked up.
    RMZ::SurveyModelC* GetSurveyModel() const {
        return m_line == nullptr ? nullptr : dynamic_cast<RMZ::SurveyModelC*>(m_line->GetModel());
    }

private:
    const GUI::ModelHandlerC* m_line = nullptr;
};

class PointIdValueC : public GUI::InputValueC, public BoundT {
public:
    StringC GetText() const override {
        const RMZ::SurveyModelC* model = GetSurveyModel();
        return model == nullptr ? StringC() : model->GetPointId();
    }
    void SetText(const StringC& text) override {
        if (RMZ::SurveyModelC* model = GetSurveyModel()) {
            model->SetPointId(text);
        }
    }
    // The check for emptiness follows Normalize, so an identifier that normalizing empties is
    // treated like an empty one. Without a survey model the entry is refused, because SetText
    // would drop it silently.
    bool Enter(const StringC& typed) override {
        StringC id = typed;
        id.Normalize();
        if (GetSurveyModel() == nullptr || (id.IsEmpty() && !IsEmptyAllowed())) {
            return false;
        }
        SetText(id);
        return true;
    }
};

/// One value of the model's latest reading; it cannot be set.
class ReadingValueC : public GUI::NumberValueC, public BoundT {
public:
    using PickT = std::optional<double> (*)(const ReadingT&);

    ReadingValueC(GUI::LineKindT kind, PickT pick) : NumberValueC(kind), m_pick(pick) {}

protected:
    std::optional<double> Load() const override {
        const RMZ::SurveyModelC* model = GetSurveyModel();
        return model == nullptr ? std::nullopt : m_pick(model->GetMeasData());
    }
    void Store(std::optional<double> /*value*/) override {}

private:
    PickT m_pick;
};

std::optional<double> PickHz(const ReadingT& r) {
    return r.Has(ReadingT::HzValid) ? std::optional(r.GetHz()) : std::nullopt;
}
std::optional<double> PickV(const ReadingT& r) {
    return r.Has(ReadingT::VValid) ? std::optional(r.GetV()) : std::nullopt;
}
std::optional<double> PickSlope(const ReadingT& r) {
    return r.Has(ReadingT::DistanceValid) ? std::optional(r.GetSlopeDistance()) : std::nullopt;
}
std::optional<double> PickLevel(const ReadingT& r) {
    if (!r.Has(ReadingT::DistanceValid) || !r.Has(ReadingT::VValid)) {
        return std::nullopt;
    }
    return r.GetSlopeDistance() * std::abs(std::sin(r.GetV()));
}

/// Changes one setting of the instrument, as the observer does on its own keys.
void ChangeSettings(const std::function<void(MSR::FacadeC&)>& change) {
    // Commit writes reflector, height and aiming together. Reading them first keeps those that the
    // change does not touch at their present values.
    MSR::FacadeC settings;
    settings.Read();
    change(settings);
    settings.Commit();
}

class TargetHeightValueC : public GUI::NumberValueC, public BoundT {
public:
    TargetHeightValueC() : NumberValueC(GUI::LineKindT::Height) {}

protected:
    std::optional<double> Load() const override { return InstrumentC::Get().reflectorHeight; }
    void Store(std::optional<double> value) override {
        if (value) {
            ChangeSettings([&](MSR::FacadeC& s) { s.SetReflectorHeight(static_cast<float>(*value)); });
        }
    }
};

/// A list whose selection is a setting of the instrument.
class SettingListValueC : public GUI::ListValueC, public BoundT {
public:
    StringC GetText() const override {
        // The key comes from the instrument at each call, so a setting changed elsewhere shows
        // here too. A key without an item gives an empty text.
        const int selected = GetSelected();
        for (const ItemT& item : GetItems()) {
            if (item.key == selected) {
                return item.text;
            }
        }
        return {};
    }
    bool Enter(const StringC& typed) override {
        for (const ItemT& item : GetItems()) {
            if (item.text == typed) {
                SetSelected(item.key);
                return true;
            }
        }
        return false;
    }
};

class AimingValueC : public SettingListValueC {
public:
    enum : int { Off = 0, On = 1 };

    AimingValueC() {
        AddItem(StringC(HostText::AimingOff), Off);
        AddItem(StringC(HostText::AimingOn), On);
    }
    int GetSelected() const override { return InstrumentC::Get().aiming ? On : Off; }
    void SetSelected(int key) override {
        if (key == On || key == Off) {
            ChangeSettings([&](MSR::FacadeC& s) {
                s.SetZltMode(key == On ? MSR::FacadeC::ZLTModeEnumT::On : MSR::FacadeC::ZLTModeEnumT::Off);
            });
        }
    }
};

class ReflectorValueC : public SettingListValueC {
public:
    ReflectorValueC() {
        for (std::size_t i = 0; i < HOST::Instrument::Reflectors.size(); ++i) {
            AddItem(StringC(HOST::Instrument::Reflectors[i].text), static_cast<int>(i));
        }
    }
    int GetSelected() const override { return InstrumentC::Get().reflector; }
    // The key is an index into Reflectors, as the constructor numbers the items: 6 is
    // reflectorless. Choosing it also switches aiming off, and choosing a prism afterwards does
    // not switch aiming on again.
    void SetSelected(int key) override {
        if (key < 0 || key >= static_cast<int>(HOST::Instrument::Reflectors.size())) {
            return;
        }
        ChangeSettings([&](MSR::FacadeC& s) {
            s.SetReflectorName(HOST::Instrument::Reflectors[key].name);
            if (key == HOST::Instrument::ReflectorlessIndex) {
                s.SetZltMode(MSR::FacadeC::ZLTModeEnumT::Off); // nothing to lock on without a prism
            }
        });
    }
};

/// The lines about measuring take no model but a survey model.
class SurveyLineC : public ModelLineCtrlC {
public:
    using ModelLineCtrlC::ModelLineCtrlC;

    // Any other model, null included, is refused before the base class sees it, so the line keeps
    // the model it had.
    bool SetModel(GUI::ModelC* model) override {
        return dynamic_cast<RMZ::SurveyModelC*>(model) != nullptr && ModelLineCtrlC::SetModel(model);
    }
};

template <class Value>
std::unique_ptr<ModelLineCtrlC> MakeLine(HostText caption, std::unique_ptr<Value> value,
                                         GUI::EditModeT mode = GUI::EditModeT::Editable) {
    // The order matters: the raw pointer is taken before the move empties the unique_ptr, and Bind
    // needs the finished line. The pointer stays good because the move passes on ownership and
    // leaves the object where it is.
    Value* bound = value.get();
    bound->SetEditMode(mode);
    auto line = std::make_unique<SurveyLineC>(std::move(value), StringC(caption));
    bound->Bind(line.get());
    return line;
}

std::unique_ptr<ModelLineCtrlC> MakeReadingLine(HostText caption, GUI::LineKindT kind, ReadingValueC::PickT pick) {
    return MakeLine(caption, std::make_unique<ReadingValueC>(kind, pick), GUI::EditModeT::ReadOnly);
}

struct MaskT {
    HostText name;
    std::vector<CtrlKindT> lines;
};

// A mask's number is its position here, and its lines appear in the order given. Indexes are
// checked against DisplayMaskListC::Count and not against this vector, so both must change
// together.
const std::vector<MaskT>& GetMasks() {
    static const std::vector<MaskT> masks = {
        {HostText::DefaultMask,
         {CtrlKindT::PointId, CtrlKindT::Hz, CtrlKindT::V, CtrlKindT::SlopeDistance, CtrlKindT::HorizontalDistance,
          CtrlKindT::TargetHeight}},
        {HostText::AnglesMask, {CtrlKindT::PointId, CtrlKindT::Hz, CtrlKindT::V}},
        {HostText::DistancesMask,
         {CtrlKindT::PointId, CtrlKindT::SlopeDistance, CtrlKindT::HorizontalDistance, CtrlKindT::TargetHeight}},
    };
    return masks;
}

} // namespace

CtrlFactoryC& CtrlFactoryC::Instance() {
    static CtrlFactoryC factory;
    return factory;
}

// Each call makes a new line, owned by the caller. No model is set yet, so a reading line has no
// value to show until SetModel has succeeded.
std::unique_ptr<ModelLineCtrlC> CtrlFactoryC::CreateCtrl(CtrlKindT kind) const {
    using GUI::LineKindT;
    switch (kind) {
    case CtrlKindT::FileType: {
        auto line = std::make_unique<ModelLineCtrlC>(std::make_unique<GUI::InputValueC>());
        line->GetValue().SetEditMode(GUI::EditModeT::ReadOnly);
        return line;
    }
    case CtrlKindT::Device:
        return std::make_unique<DeviceCtrlC>();
    case CtrlKindT::JobChooser:
        return std::make_unique<JobComboBoxC>();
    case CtrlKindT::PointId:
        return MakeLine(HostText::PointIdCaption, std::make_unique<PointIdValueC>());
    case CtrlKindT::HorizontalDistance:
        return MakeReadingLine(HostText::HorizontalDistanceCaption, LineKindT::Distance, PickLevel);
    case CtrlKindT::TargetHeight:
        return MakeLine(HostText::TargetHeightCaption, std::make_unique<TargetHeightValueC>());
    case CtrlKindT::Aiming:
        return MakeLine(HostText::Aiming, std::make_unique<AimingValueC>());
    case CtrlKindT::SetupReflector:
    case CtrlKindT::Reflector:
        return MakeLine(HostText::Reflector, std::make_unique<ReflectorValueC>());
    case CtrlKindT::Hz:
        return MakeReadingLine(HostText::HzCaption, LineKindT::Angle, PickHz);
    case CtrlKindT::V:
        return MakeReadingLine(HostText::VCaption, LineKindT::Angle, PickV);
    case CtrlKindT::SetupDistance:
    case CtrlKindT::SlopeDistance:
        return MakeReadingLine(HostText::SlopeDistance, LineKindT::Distance, PickSlope);
    }
    AssertionFailed("known line kind");
    return nullptr;
}

StringC DisplayMaskListC::GetMaskName(int index) {
    if (index < 0 || index >= Count) {
        return {};
    }
    return StringC(GetMasks()[index].name);
}

DisplayMaskCtrlC::DisplayMaskCtrlC()
    : ComboLineCtrlC(std::make_unique<GUI::ListValueC>(), StringC(HostText::MaskCaption)) {
    for (int i = 0; i < DisplayMaskListC::Count; ++i) {
        GetListValue().AddItem(DisplayMaskListC::GetMaskName(i), i);
    }
}

void DisplayMaskCtrlC::SelectMask(const StringC& name) {
    for (int i = 0; i < DisplayMaskListC::Count; ++i) {
        if (DisplayMaskListC::GetMaskName(i) == name) {
            GetListValue().SetSelected(i);
        }
    }
}

StringC DisplayMaskCtrlC::GetSelectedMask() const {
    return DisplayMaskListC::GetMaskName(GetListValue().GetSelected());
}

DisplayMaskDialogC::DisplayMaskDialogC(int mask, GUI::ModelC* surveyModel) {
    // A number out of range falls back to the default mask.
    const int shown = mask >= 0 && mask < DisplayMaskListC::Count ? mask : 0;
    SetTitle(DisplayMaskListC::GetMaskName(shown));
    for (const CtrlKindT kind : GetMasks()[shown].lines) {
        std::unique_ptr<ModelLineCtrlC> line = CtrlFactoryC::Instance().CreateCtrl(kind);
        // The lines of the masks accept a survey model only; null or another kind fails here.
        Verify(line->SetModel(surveyModel), "line->SetModel(surveyModel)");
        AddCtrl(std::move(line));
    }
}

OBS::SubjectC* GetViewSubject() {
    static OBS::SubjectC subject;
    return &subject;
}

} // namespace HFX

namespace MPX {
namespace {

// The plot is twice as wide as high in characters, as a terminal cell is about twice as high as wide.
constexpr int HalfRows = 4;
// With HalfRows 4 this is 9, which makes a plot of 9 rows and 19 columns with the station in row
// 4, column 9, counted from 0.
constexpr int HalfColumns = 2 * HalfRows + 1;
constexpr wchar_t StationMark = L'S';
constexpr wchar_t Blank = L'.';
constexpr const wchar_t* Marks = L"123456789abcdefghijklmnopqrstuvwxyz";

/// The mark of the n-th stored point; '*' when the marks run out.
wchar_t MarkOf(std::size_t n) {
    // There are 35 marks: n = 0 gives '1', 9 gives 'a', 34 gives 'z', and from 35 on it is '*'.
    const std::wstring_view marks(Marks);
    return n < marks.size() ? marks[n] : L'*';
}

/// A point on the map: where it stands, and whether an observation with a distance put it there.
struct PointT {
    StringC id;
    SDI::PositionC position;
    bool ranged = false;
};

/// The points observed from the present station that the current job still holds, in the order they were first
/// stored. A point is its identifier, as in the job: the faces and sets of a target, and a station's copy of its back
/// sight, are one point, which stands where its latest observation with a distance puts it. A job that cannot be read
/// shows none.
std::vector<PointT> HeldPoints(const HOST::Instrument::InstrumentC& instrument) {
    std::vector<PointT> points;
    try {
        HFX::JobDatabaseC job;
        ODM::DbDatabaseC* database = job.Open();
        if (database == nullptr) {
            return points;
        }
        HOST::Store::JobC& held = HOST::Store::JobOf(*database);
        const auto holds = [&held](const HOST::Instrument::StoredPointT& stored) {
            // A row number means something only within its own job, hence the name first. The
            // identifier is compared as well, so a row that now carries another point does not
            // count.
            if (stored.job != held.GetName()) {
                return false;
            }
            try {
                return held.MakeRef<ODM::DbQVRMeasurementC>(stored.measurement)->GetPointId() == stored.id;
            } catch (const ODM::DbErrorC&) {
                return false; // deleted, or rolled back
            }
        };
        for (const HOST::Instrument::StoredPointT& stored : instrument.stored) {
            if (!holds(stored)) {
                continue;
            }
            const auto same = std::ranges::find_if(points, [&](const PointT& point) { return point.id == stored.id; });
            // A distance outranks its absence. If a point was stored at 10 m and then again with
            // angles only, it stays at 10 m; a further observation with a distance moves it. Its
            // place in the list, and so its mark, stays that of the first one.
            if (same == points.end()) {
                points.push_back({stored.id, stored.position, stored.ranged});
            } else if (stored.ranged || !same->ranged) {
                same->position = stored.position;
                same->ranged = stored.ranged;
            }
        }
    } catch (const ODM::DbErrorC&) {
        points.clear();
    }
    return points;
}

} // namespace

void GeospatialViewDialogC::SetMode(ViewModeT mode) {
    // The legend is independent of the orientation, so two calls can set both; no mode switches it
    // off.
    if (mode == ViewModeT::WithLegend) {
        m_legend = true;
    } else {
        m_sightUp = mode == ViewModeT::Sight;
    }
}

void GeospatialViewDialogC::OnDialogUpdate() {
    const InstrumentC& instrument = InstrumentC::Get();
    double up = 0.0;
    if (m_sightUp) {
        double hz = instrument.GetCircles().hz;
        double v = instrument.GetCircles().v;
        // In the second face the horizontal circle reads half a turn away from the line of sight,
        // which would turn the plot upside down.
        RMZ::ConvertToFace(RMZ::FaceT::FaceI, hz, v);
        up = hz;
    }
    struct PlacedT {
        double ahead; ///< metres towards the top of the plot
        double right;
    };
    const std::vector<PointT> points = HeldPoints(instrument);
    std::vector<PlacedT> placed;
    double scale = 0.0; // metres per row
    for (const PointT& point : points) {
        const double north = point.position.GetX() - instrument.station.GetX();
        const double east = point.position.GetY() - instrument.station.GetY();
        // Turns north and east by the angle that points up. With up at 90°, a point 10 m east gets
        // ahead 10 and right 0, and one 10 m north gets ahead 0 and right −10.
        const PlacedT p{north * std::cos(up) + east * std::sin(up), -north * std::sin(up) + east * std::cos(up)};
        placed.push_back(p);
        // The largest demand of any point wins, so all fit. Ahead 20 m and right 9 m ask for 5 and
        // 2 m per row; at 5 the point lands in row 0, column 13.
        scale = std::max({scale, std::abs(p.ahead) / HalfRows, std::abs(p.right) / (HalfColumns / 2.0)});
    }
    // There are no points, or all stand at the station; the divisions below need a scale above
    // zero.
    if (scale == 0.0) {
        scale = 1.0;
    }

    std::vector<std::wstring> plot(2 * HalfRows + 1, std::wstring(2 * HalfColumns + 1, Blank));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int row = HalfRows - static_cast<int>(std::lround(placed[i].ahead / scale));
        const int column = HalfColumns + static_cast<int>(std::lround(placed[i].right / scale * 2.0));
        plot[std::clamp(row, 0, 2 * HalfRows)][std::clamp(column, 0, 2 * HalfColumns)] = MarkOf(i);
    }
    // Drawn last, so that a point on the station, such as one without a distance, does not hide
    // it.
    plot[HalfRows][HalfColumns] = StationMark;

    RemoveAllCtrls();
    const auto addText = [this](const StringC& text) {
        auto line = std::make_unique<GUI::TextCtrlC>(text);
        line->SetFont(GUI::FontT::Fixed);
        AddCtrl(std::move(line));
    };
    for (const std::wstring& row : plot) {
        addText(row);
    }
    // A column covers half as many metres as a row: 5 m per row prints as 2.5.
    addText(StringC::Format(StringC(HFX::HostText::MapScale), StringC::Format(L"%.1f", scale / 2.0)));
    if (!m_legend) {
        return;
    }
    addText(StringC::Format(StringC(HFX::HostText::MapStation), StringC(std::wstring(1, StationMark))));
    // The same order as in the plot, so the marks agree.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointT& point = points[i];
        const double level = std::hypot(point.position.GetX() - instrument.station.GetX(),
                                        point.position.GetY() - instrument.station.GetY());
        addText(StringC::Format(L"%s %s %.3f m", StringC(std::wstring(1, MarkOf(i))), point.id, level));
    }
}

} // namespace MPX
