/*
 * Saves the configuration to an archive, reads it back, and shows the page on which the display
 * mask is chosen. One table of fields, built once, drives both directions: StoreConfig writes the
 * values in its order and RestoreConfig reads them in the same order, checks them and only then
 * sets them. The controller loads when it is constructed and saves when it is destroyed. The page
 * edits the same configuration object, but writes the mask only when it is accepted.
 */
#include "MRV_Archive.h"

#include "GEO_Angles.h"
#include "MRV_Screens.h"

#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace MRV {
namespace {

using ValueT = std::variant<StringC, int, double, bool>;

/// One value of the archive record. The order of the fields is the format of the archive.
struct FieldT {
    // `get` and `set` have to use the same alternative of ValueT as `kind`, since reading a
    // variant as another type throws. Field sees to that by deriving all three from the member's
    // type.
    std::function<ValueT(const ConfigModelC&)> get;
    std::function<void(ConfigModelC&, const ValueT&)> set;
    /// What a first start gets; none keeps the configuration's own value.
    std::optional<ValueT> fallback;
    /// The kind of value, as the archive holds it.
    ValueT kind;
    /// Whether a value read back can stand; none takes any. One that can't is passed over.
    std::function<bool(const ValueT&)> accepts;
    /// The user class that the value belongs to, if any: a user class is taken whole or not at all.
    std::optional<int> userClass;
};

/// A field of whole numbers that only these can stand in.
FieldT Within(FieldT field, int first, int last) {
    // Only for fields kept as int, enumerations included: std::get<int> throws for any other kind.
    // Both ends of the range are allowed.
    field.accepts = [first, last](const ValueT& value) {
        return std::get<int>(value) >= first && std::get<int>(value) <= last;
    };
    return field;
}

/// A field of an enumeration, which holds the values from `first` to `last`.
template <class Enum>
FieldT Within(FieldT field, Enum first, Enum last) {
    return Within(std::move(field), static_cast<int>(first), static_cast<int>(last));
}

/// A field that counts sets.
FieldT SetCount(FieldT field) { return Within(std::move(field), 0, MaxSets); }

/// The archive's kind of a member: enumerations are kept as integers.
template <class T>
using StoredT = std::conditional_t<std::is_enum_v<T>, int, T>;

/// A field over whatever `access` reaches in the configuration.
template <class Access>
FieldT Field(Access access,
             std::optional<StoredT<std::remove_reference_t<std::invoke_result_t<Access, ConfigModelC&>>>> fallback =
                 std::nullopt) {
    using MemberT = std::remove_reference_t<std::invoke_result_t<Access, ConfigModelC&>>;
    using Stored = StoredT<MemberT>;
    FieldT field;
    field.get = [access](const ConfigModelC& configuration) {
        // `access` takes a configuration it may change, so that one accessor serves both `get` and
        // `set`. The const_cast is there for that alone; here the member is only read and copied.
        return ValueT(static_cast<Stored>(access(const_cast<ConfigModelC&>(configuration))));
    };
    field.set = [access](ConfigModelC& configuration, const ValueT& value) {
        // Turns a stored integer back into its enumeration. The cast itself takes any number, so
        // an enumeration field needs Within to keep unknown values out.
        access(configuration) = static_cast<MemberT>(std::get<Stored>(value));
    };
    if (fallback) {
        field.fallback = ValueT(*fallback);
    }
    // Only the type of this value matters; ReadValue picks the read call by it.
    field.kind = ValueT(Stored{});
    return field;
}

template <class Member>
auto Of(Member ConfigModelC::*member) {
    // Returns a reference, not a copy, because `set` assigns through it.
    return [member](ConfigModelC& configuration) -> Member& { return configuration.*member; };
}

/// An element of one of the user-class tables.
template <class Table>
auto OfEntry(Table ConfigModelC::*table, int entry) {
    // The `auto&` keeps the element a reference; with plain `auto` the assignment in `set` would
    // go to a copy.
    return [ table, entry ](ConfigModelC & configuration) -> auto& { return (configuration.*table)[entry]; };
}

constexpr int UserClassCount = ConfigModelC::UserClassCount;

// Builds the record in archive order. A field added, removed or moved shifts each value after it,
// so that older archives would be read into the wrong members. A changed kind does similar harm,
// as another read call would then meet the stored value.
std::vector<FieldT> BuildFields() {
    std::vector<FieldT> fields = {
        Field(Of(&ConfigModelC::strJobName), StringC()),
        Field(Of(&ConfigModelC::strOperator), StringC()),
        Within(Field(Of(&ConfigModelC::ZKTVersion), static_cast<int>(ZKTVersionT::Version2)), ZKTVersionT::Version1,
               ZKTVersionT::Version2),
        Field(Of(&ConfigModelC::Option), 3),
        Field(Of(&ConfigModelC::strStationComment), StringC()),
        Within(Field(Of(&ConfigModelC::Weather), static_cast<int>(WeatherT::Fine)), WeatherT::Fine, WeatherT::Snow),
        Within(Field(Of(&ConfigModelC::Wind), static_cast<int>(WindT::Calm)), WindT::Calm, WindT::Strong),
        Field(Of(&ConfigModelC::Temperature), 25.0),
        Field(Of(&ConfigModelC::Pressure), 1020.0),
        Within(Field(Of(&ConfigModelC::MeasClass), static_cast<int>(MeasureClassT::Class1)), MeasureClassT::Class1,
               MeasureClassT::HalfSet),
        Within(Field(Of(&ConfigModelC::MeasMode), static_cast<int>(MeasureModeT::HzVDistance)),
               MeasureModeT::HzVDistance, MeasureModeT::VOnly),
        Within(Field(Of(&ConfigModelC::MeasType), static_cast<int>(MeasureTypeT::Automatic)), MeasureTypeT::Automatic,
               MeasureTypeT::Manual),
        SetCount(Field(Of(&ConfigModelC::nHzSets), 2)),
        SetCount(Field(Of(&ConfigModelC::nVSets), 1)),
        SetCount(Field(Of(&ConfigModelC::nSDSets), 2)),
        Field(Of(&ConfigModelC::dBaikakuTol), 15 * GEO::ArcSecond),
        Field(Of(&ConfigModelC::dKansokuTol), 8 * GEO::ArcSecond),
        Field(Of(&ConfigModelC::dVKakusaTol), 10 * GEO::ArcSecond),
        Field(Of(&ConfigModelC::dSDSetTol), 0.02),
        Field(Of(&ConfigModelC::dSDHalfSetTol), 0.02),
        Field(Of(&ConfigModelC::strStationID), StringC()),
        Field(Of(&ConfigModelC::StationOffset), false),
        Field(Of(&ConfigModelC::strLastStationID), StringC()),
    };
    // The mask is reached through a getter and setter rather than a member, so its field is put
    // together by hand instead of by Field.
    FieldT mask;
    mask.get = [](const ConfigModelC& configuration) { return ValueT(configuration.GetDisplayMask()); };
    mask.set = [](ConfigModelC& configuration, const ValueT& value) {
        configuration.SetDisplayMask(std::get<StringC>(value));
    };
    mask.fallback = ValueT(StringC(HFX::HostText::DefaultMask));
    mask.kind = ValueT(StringC());
    fields.push_back(mask);
    fields.push_back(Field(Of(&ConfigModelC::dHi)));
    fields.push_back(Field(Of(&ConfigModelC::strProposedStationID)));
    fields.push_back(Field(Of(&ConfigModelC::dProposedHi)));
    // Each user class is written as one block, all its values before those of the next class.
    // Apart from UserUsed they have no fallback, so a first start marks each class as unused and
    // leaves its other values alone.
    for (int entry = 0; entry < UserClassCount; ++entry) {
        const std::size_t first = fields.size();
        fields.push_back(
            Within(Field(OfEntry(&ConfigModelC::UserClass, entry)), MeasureClassT::Class1, MeasureClassT::HalfSet));
        fields.push_back(
            Within(Field(OfEntry(&ConfigModelC::UserMode, entry)), MeasureModeT::HzVDistance, MeasureModeT::VOnly));
        fields.push_back(
            Within(Field(OfEntry(&ConfigModelC::UserType, entry)), MeasureTypeT::Automatic, MeasureTypeT::Manual));
        // The order in these lists is part of the format too. Note that the half-set distance
        // tolerance comes before the set tolerance here, the reverse of the station's own values
        // above.
        for (auto table : {&ConfigModelC::UserHzSets, &ConfigModelC::UserVSets, &ConfigModelC::UserSDSets}) {
            fields.push_back(SetCount(Field(OfEntry(table, entry))));
        }
        for (auto table : {&ConfigModelC::UserBaikakuTol, &ConfigModelC::UserKansokuTol, &ConfigModelC::UserVKakusaTol,
                           &ConfigModelC::UserSDHalfSetTol, &ConfigModelC::UserSDSetTol}) {
            fields.push_back(Field(OfEntry(table, entry)));
        }
        for (auto table : {&ConfigModelC::UserName, &ConfigModelC::UserComment}) {
            fields.push_back(Field(OfEntry(table, entry)));
        }
        fields.push_back(Field(OfEntry(&ConfigModelC::UserUsed, entry), false));
        // Marks all fields added in this round with their class, so that RestoreConfig can drop
        // the class as a whole. A field that is to belong to it has to be added before this loop.
        for (std::size_t field = first; field < fields.size(); ++field) {
            fields[field].userClass = entry;
        }
    }
    // The instrument height is kept a second time; this is the copy that counts.
    fields.push_back(Field(Of(&ConfigModelC::dHi)));
    // These flags have neither fallback nor check: a first start keeps what the configuration
    // holds.
    for (auto flag : {&ConfigModelC::StepLastSettings, &ConfigModelC::StepClass, &ConfigModelC::StepTolerance,
                      &ConfigModelC::StepAtmosphere, &ConfigModelC::StepStation, &ConfigModelC::CoordMode,
                      &ConfigModelC::StepSpare}) {
        fields.push_back(Field(Of(flag)));
    }
    return fields;
}

const std::vector<FieldT>& Fields() {
    // Built on first use and shared from then on, so reading and writing can't differ in order.
    static const std::vector<FieldT> fields = BuildFields();
    return fields;
}

ValueT ReadValue(ARC::ArchiveC& archive, const ValueT& kind) {
    // Visits the kind only for its type; the value in it is ignored. The explicit return type lets
    // the branches return different types.
    return std::visit(
        [&](const auto& like) -> ValueT {
            using T = std::decay_t<decltype(like)>;
            if constexpr (std::is_same_v<T, StringC>) {
                return archive.ReadString();
            } else if constexpr (std::is_same_v<T, int>) {
                return archive.ReadInt();
            } else if constexpr (std::is_same_v<T, double>) {
                return archive.ReadDouble();
            } else {
                return archive.ReadBool();
            }
        },
        kind);
}

void WriteValue(ARC::ArchiveC& archive, const ValueT& value) {
    // The counterpart of ReadValue: each type has to be written by the call that matches its read
    // there.
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, StringC>) {
                archive.WriteString(held);
            } else if constexpr (std::is_same_v<T, int>) {
                archive.WriteInt(held);
            } else if constexpr (std::is_same_v<T, double>) {
                archive.WriteDouble(held);
            } else {
                archive.WriteBool(held);
            }
        },
        value);
}

} // namespace

ArchiveControllerC::ArchiveControllerC(ConfigModelC* configuration)
    : AppConfigControllerC(configuration), m_configuration(configuration) {
    Verify(SetModel(configuration), "GUI::ModelHandlerC::SetModel(poConfigModel)");
    // Comes last, when m_configuration and the model are set, since RestoreConfig writes through
    // m_configuration.
    LoadConfig();
}

// Saved here and not left to the base class: once this destructor has ended, virtual calls no
// longer reach this class's StoreConfig. The configuration has to be alive still at this point.
ArchiveControllerC::~ArchiveControllerC() { SaveConfig(); }

void ArchiveControllerC::RestoreConfig(ARC::ArchiveC* archive) {
    // The base class reads its own part first, just as StoreConfig has it written first; the two
    // have to stay in step.
    AppConfigControllerC::RestoreConfig(archive);
    // Without an archive there is nothing to read: a first start, which gets the fallbacks.
    if (archive == nullptr) {
        for (const FieldT& field : Fields()) {
            if (field.fallback) {
                field.set(*m_configuration, *field.fallback);
            }
        }
        return;
    }
    // Everything is read before anything is set. A bad value still has to be read to reach the
    // next one, and whether a user class can be used is known only when its last value is in.
    std::vector<ValueT> values;
    values.reserve(Fields().size());
    for (const FieldT& field : Fields()) {
        values.push_back(ReadValue(*archive, field.kind));
    }
    // A field without a check accepts whatever was read.
    const auto accepted = [&](std::size_t i) { return !Fields()[i].accepts || Fields()[i].accepts(values[i]); };
    // A user class with one value out of range is damaged as a whole: taken from the list, it would give the station
    // a class that no check knows.
    std::array<bool, UserClassCount> damaged{};
    // Two passes are needed because the bad value may come late in its class. If only the number
    // of distance sets of class 2 is out of range, its mode and type, read earlier, must not be
    // set either.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (Fields()[i].userClass && !accepted(i)) {
            damaged[static_cast<std::size_t>(*Fields()[i].userClass)] = true;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FieldT& field = Fields()[i];
        // A value passed over leaves the member as it was; the fallback isn't used here. As the
        // fields are set in order, the second instrument height replaces the first.
        if (accepted(i) && !(field.userClass && damaged[static_cast<std::size_t>(*field.userClass)])) {
            field.set(*m_configuration, values[i]);
        }
    }
}

void ArchiveControllerC::StoreConfig(ARC::ArchiveC* archive) {
    AppConfigControllerC::StoreConfig(archive);
    if (archive == nullptr) {
        return;
    }
    for (const FieldT& field : Fields()) {
        // No check on writing: values out of range are stored as they are and sorted out on the
        // next read.
        WriteValue(*archive, field.get(*m_configuration));
    }
}

void ArchiveControllerC::OnActivate() {
    GUI::TabbedDialogC* tabs = GetTabbedDialog();
    // The page is added on the first activation only. Later ones find it there and go back to the
    // first tab, so no second copy appears.
    if (tabs != nullptr && tabs->GetPageCount() > 0) {
        tabs->SetActivePage(0);
    } else if (tabs != nullptr) {
        auto* page = tabs->AddPage(std::make_unique<DisplayMaskDialog>(m_configuration, this), Text::DisplayTab);
        page->SetId(1);
    }
    AppConfigControllerC::OnActivate();
}

// The two connections are only prepared here and get attached in OnDialogActivated, so filling the
// lines in the constructor triggers no handler.
DisplayMaskDialog::DisplayMaskDialog(ConfigModelC* configuration, GUI::ControllerC* parent)
    : m_parent(parent), m_modeConnection(this, methodToParam(&DisplayMaskDialog::OnMaskModeChanged)),
      m_maskConnection(this, methodToParam(&DisplayMaskDialog::OnMaskChanged)) {
    Verify(SetModel(configuration), "SetModel(pConfigModel)");
    m_mode = AddChoice(*this, Text::DisplayMaskMode, {Text::MaskUsed, Text::MaskNotUsed}, 1);
    m_mask = AddCtrl(std::make_unique<HFX::DisplayMaskCtrlC>());
    m_mask->SetId(2);
}

ConfigModelC* DisplayMaskDialog::GetConfigModel() const { return ModelOf<ConfigModelC>(*this, "0 != poSetsModel"); }

void DisplayMaskDialog::OnDialogActivated() {
    // Attached before OnDialogUpdate fills the page, so a change made by that update may already
    // reach the handlers. They have to bear that; OnMaskModeChanged acts on a choice only and
    // writes nothing to the configuration.
    m_modeConnection.Attach(m_mode->GetChangeSubject());
    if (m_mask != nullptr) {
        m_maskConnection.Attach(m_mask->GetChangeSubject());
    }
    OnDialogUpdate();
}

void DisplayMaskDialog::OnDialogClosed(int reason) {
    StandardDialogC::OnDialogClosed(reason);
    // Pairs with the attaching in OnDialogActivated, so a closed page no longer reacts to its
    // lines.
    m_modeConnection.Detach();
    m_maskConnection.Detach();
}

// Keeps the F3 key and the mask line in step: both are available when a mask is used, and neither
// otherwise. The key is given the parent controller along with its label.
void DisplayMaskDialog::ShowMaskChoice(bool used) {
    if (used) {
        SetFunctionKey(GUI::Key::F3, {HFX::HostText::KeyShowMask, true, m_parent});
    } else {
        HideFunctionKey(GUI::Key::F3);
    }
    m_mask->SetInactive(!used);
    RefreshFunctionKeys();
}

void DisplayMaskDialog::OnDialogUpdate() {
    const ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    const StringC& name = configuration->GetDisplayMask();
    // There is no separate flag for the mode: an empty mask name stands for "no mask", here and in
    // OnDialogAccepted.
    const bool used = !name.IsEmpty();
    m_mode->GetListValue().SetSelected(used ? MaskUsed : NoMask);
    // Without a mask the line keeps its present selection and is only made inactive.
    if (used) {
        m_mask->SelectMask(name);
    }
    ShowMaskChoice(used);
}

void DisplayMaskDialog::OnDialogAccepted() {
    ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    // The mask line keeps its selection while inactive, so the mode decides: with "not used" an
    // empty name is stored whatever the line holds.
    configuration->SetDisplayMask(m_mode->GetListValue().GetSelected() == MaskUsed ? m_mask->GetSelectedMask()
                                                                                   : StringC());
}

void DisplayMaskDialog::OnMaskModeChanged(int event, int /*source*/) {
    if (event == GUI::LineEvent::Chosen) {
        // Changes only what the page offers. The configuration keeps its mask until the page is
        // accepted, so leaving it otherwise discards the choice.
        ShowMaskChoice(m_mode->GetListValue().GetSelected() == MaskUsed);
    }
}

// Nothing to do at once: OnDialogAccepted reads the selected mask from the line itself.
void DisplayMaskDialog::OnMaskChanged(int /*event*/, int /*source*/) {}

} // namespace MRV
