/*
 * Exercises the state the model holds in memory: the cursors over its point and set lists,
 * accessors that convert what they are given, the identifier lists, and the search for a
 * direction. The list calls act on the element under the cursor, so the order of adding, moving
 * and reading decides what is touched. A bad access raises an assertion report, which has to be
 * collected with TakeAssertions or the fixture fails the test. Every test starts from a new model,
 * and the one that needs a station adds it to the fixture's own job.
 */
#include "ModelFixture.h"

#include "Instrument/Simulator.h"

namespace {

using MRV::FaceKindT;

class ModelStateTest : public ModelTest {
protected:
    // Adding a point puts the cursor on it, which is why the identifier can be set without an
    // index. Afterwards the cursor is on the last point added, and several tests count on that.
    void AddPoints(std::initializer_list<const wchar_t*> ids) {
        for (const wchar_t* id : ids) {
            Model().vecPoints_Add();
            Model().vecPoints_SetId(id);
        }
    }
    std::vector<std::wstring> PointIds() {
        std::vector<std::wstring> ids;
        // Reading an identifier means moving the cursor, so its position is kept here and put back
        // at the end. Otherwise this check would itself change the position that the tests look at
        // next.
        const unsigned short position = Model().vecPoints_GetPosition();
        for (unsigned short index = 0; index < Model().vecPoints_size(); ++index) {
            Model().vecPoints_SetPosition(index);
            ids.push_back(Model().vecPoints_GetId().GetWide());
        }
        Model().vecPoints_SetPosition(position);
        return ids;
    }
};

TEST_F(ModelStateTest, ANewModelAndConfigurationStartAsAFreshStationNeeds) {
    EXPECT_FALSE(Model().bIdGenAnalyzed);
    EXPECT_EQ(Model().SelectedTab, 0);
    EXPECT_EQ(Model().nForsightNo, 0);
    EXPECT_EQ(Model().GetDistMeas(), MRV::DistMeasureT::Sets);
    EXPECT_EQ(Model().GetZKTVersion(), MRV::ZKTVersionT::Version2);
    EXPECT_EQ(Model().GetDravelDistNum(), 1);
    EXPECT_EQ(Model().GetDesignatedFace(), FaceKindT::FaceI);
    EXPECT_TRUE(Model().GetCreateAppDbFlag());
    EXPECT_EQ(Model().vecPoints_size(), 0);

    const MRV::ConfigModelC& config = Config();
    EXPECT_EQ(config.MeasClass, MRV::MeasureClassT::Class1);
    EXPECT_EQ(std::tie(config.nHzSets, config.nVSets, config.nSDSets), std::make_tuple(2, 1, 2));
    // With no tolerance set, the five zeros add up to exactly 0.0, so one comparison covers them.
    EXPECT_EQ(config.dBaikakuTol + config.dKansokuTol + config.dVKakusaTol + config.dSDHalfSetTol + config.dSDSetTol,
              0.0);
    EXPECT_EQ(std::tie(config.Temperature, config.Pressure), std::make_tuple(25.0, 1020.0));
    EXPECT_EQ(config.ZKTVersion, MRV::ZKTVersionT::Version2);
    EXPECT_EQ(config.Option, 3);
    EXPECT_EQ(config.SelectedJobName, StringC(L"default"));
    EXPECT_TRUE(config.MapOption1 && config.MapOption2);
    EXPECT_EQ(config.StationNumber, 0);
    EXPECT_TRUE(config.InstrumentFlag) << "the simulated instrument has a motor";
    EXPECT_EQ(Config().GetFullFileName(), StringC());
}

TEST_F(ModelStateTest, ADisplayMaskThatChangesIsAnnouncedOnce) {
    int announced = 0;
    GUI::CtrlConnectionC connection(boost::function<void(int, int)>([&](int event, int) {
        EXPECT_EQ(event, MRV::ConfigModelC::DisplayMaskChanged);
        ++announced;
    }));
    connection.Attach(Config().GetSubject());
    Config().SetDisplayMask(L"Sets");
    // The mask is the same as before, so this call must stay silent; the one announcement counted
    // comes from the first call.
    Config().SetDisplayMask(L"Sets");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Config().GetDisplayMask(), StringC(L"Sets"));
}

TEST_F(ModelStateTest, SetsAreAddedWithEveryReadingTakingPart) {
    for (int set = 0; set < 3; ++set) {
        Model().vecSets_Add();
    }
    EXPECT_EQ(Model().vecSets_size(), 3);
    EXPECT_EQ(Model().vecSets_GetPosition(), 2);
    // The end is reported on the last set itself, not one past it. Testing it in the head of the
    // loop would leave the third set unchecked, so it is tested between the reading and the
    // advance.
    for (Model().vecSets_Reset(false);; Model().vecSets_Advance()) {
        EXPECT_TRUE(Model().vecSets_GetHzInclude() && Model().vecSets_GetVInclude() && Model().vecSets_GetSDInclude());
        if (Model().vecSets_IsAtEnd()) {
            break;
        }
    }
    Model().vecSets_Advance();
    EXPECT_EQ(Model().vecSets_GetPosition(), 2) << "stays on the last set";
}

TEST_F(ModelStateTest, DeletingAPointMovesTheCursorBackAndInsertingLeavesIt) {
    AddPoints({L"P1", L"P2"});
    // With the cursor on index 0 there is no earlier point to move back to, so after the deletion
    // it stays at 0 and now stands on P2.
    Model().vecPoints_SetPosition(0);
    Model().vecPoints_Delete();
    EXPECT_EQ(PointIds(), std::vector<std::wstring>{L"P2"});
    EXPECT_EQ(Model().vecPoints_GetPosition(), 0);

    AddPoints({L"P3"});
    EXPECT_EQ(Model().vecPoints_GetPosition(), 1);
    Model().vecPoints_Delete();
    EXPECT_EQ(PointIds(), std::vector<std::wstring>{L"P2"});
    EXPECT_EQ(Model().vecPoints_GetPosition(), 0);

    AddPoints({L"P4"});
    // The cursor is on index 1, P4, before the insertion. The list becomes P0, P2, P4 and the
    // index is not adjusted, so the cursor then stands on P2.
    Model().vecPoints_Insert(0, L"P0", 1.6, L"Round");
    EXPECT_EQ(PointIds(), (std::vector<std::wstring>{L"P0", L"P2", L"P4"}));
    EXPECT_EQ(Model().vecPoints_GetPosition(), 1);
    Model().vecPoints_SetPosition(0);
    EXPECT_EQ(Model().vecPoints_GetHr(), 1.6);
    EXPECT_TRUE(Model().vecPoints_GetSDInvalid());
    EXPECT_FALSE(Model().vecPoints_GetManualInputFlag());

    // Deleting from an empty list does nothing and is not reported either; a report would fail the
    // test, since none is taken here.
    Model().vecPoints_Clear();
    Model().vecPoints_Delete();
    EXPECT_EQ(Model().vecPoints_size(), 0);
}

TEST_F(ModelStateTest, CursorsStayWithinTheirListsAndAnEmptyListIsAtItsEnd) {
    EXPECT_TRUE(Model().vecPoints_IsAtEnd());
    Model().vecPoints_Advance();
    EXPECT_EQ(Model().vecPoints_GetPosition(), 0);
    Model().vecPoints_Reset(true);
    // One less than 0 wraps round to 65535 in an unsigned short, so a position must be checked
    // against the size before it is used as an index.
    EXPECT_EQ(Model().vecPoints_GetPosition(), 65535);
    // Nothing is there to read or write: reported, and the list is untouched.
    Model().vecPoints_SetId(L"P1");
    EXPECT_EQ(Model().vecPoints_GetId(), StringC());
    EXPECT_EQ(TakeAssertions().size(), 2U);

    AddPoints({L"P1", L"P2", L"P3", L"P4", L"P5"});
    // Move counts from 1 while positions count from 0: Move(1) gives position 0, and Move(3) gives
    // position 2, which is P3. A number outside 1 to 5, negative ones included, ends on the last
    // point, position 4.
    Model().vecPoints_Move(1);
    EXPECT_EQ(Model().vecPoints_GetPosition(), 0);
    Model().vecPoints_StepBack();
    EXPECT_EQ(Model().vecPoints_GetPosition(), 0);
    Model().vecPoints_Move(3);
    EXPECT_EQ(Model().vecPoints_GetId(), StringC(L"P3"));
    for (const short beyond : std::initializer_list<short>{0, 99, -3}) {
        Model().vecPoints_Move(beyond);
        EXPECT_EQ(Model().vecPoints_GetPosition(), 4) << beyond;
    }
    // Position 7 lies beyond the five points. Setting it and then writing through it raise one
    // report between them.
    Model().vecPoints_SetPosition(7);
    Model().vecPoints_SetHr(2.0);
    EXPECT_EQ(TakeAssertions().size(), 1U);
}

TEST_F(ModelStateTest, AccessorsWithARuleOfTheirOwn) {
    Model().SetManualDist(-2.5);
    EXPECT_EQ(Model().GetManualDist(), 2.5);
    // Angles are brought into the range from 0 up to, but not including, a full circle. 7.0
    // becomes about 0.717, -0.5 becomes about 5.783, and the full circle itself becomes 0.
    Model().SetCurrentOrientAngle(7.0);
    EXPECT_DOUBLE_EQ(Model().GetCurrentOrientAngle(), 7.0 - GEO::FullCircle);
    Model().SetCurrentOrientAngle(-0.5);
    EXPECT_DOUBLE_EQ(Model().GetCurrentOrientAngle(), GEO::FullCircle - 0.5);
    Model().SetCurrentOrientAngle(GEO::FullCircle);
    EXPECT_EQ(Model().GetCurrentOrientAngle(), 0.0);
    // GetLastPVecPos stores the position and SetLastPVecPos returns it, so this pair is a write
    // followed by a read.
    Model().GetLastPVecPos(7);
    EXPECT_EQ(Model().SetLastPVecPos(), 7);

    // Tolerances read as the observer sees them, in whole seconds at the first resolution.
    Model().SetdBaikakuTol(Dms(0, 0, 5.4));
    // The rounding happens on reading: 5.4 seconds are read as 5, while the configuration still
    // holds the 5.4 that was set. The marker for no value, below, comes back unchanged.
    EXPECT_NEAR(SecondsApart(Model().GetdBaikakuTol(), Dms(0, 0, 5)), 0.0, 1e-6);
    EXPECT_EQ(Config().dBaikakuTol, Dms(0, 0, 5.4));
    Model().SetdKansokuTol(MRV::NoValue);
    EXPECT_EQ(Model().GetdKansokuTol(), MRV::NoValue);
    Model().SetdSDSetTol(0.0204);
    EXPECT_DOUBLE_EQ(Model().GetdSDSetTol(), 0.020);
}

TEST_F(ModelStateTest, TheRowsOfOneSetGoAndTheRunIsResetButTheJobsListsStay) {
    // Set 2 has two rows, so a deletion that stopped at the first match would leave one behind.
    for (const int set : {1, 2, 2, 3}) {
        MRV::MeasDataInfo row;
        row.SetNumber = set;
        row.PointId = StringC::Format(L"S%d", set);
        Model().Rows.push_back(row);
    }
    Model().DeleteVecSetsData(2);
    std::vector<int> sets;
    for (const MRV::MeasDataInfo& row : Model().Rows) {
        sets.push_back(row.SetNumber);
    }
    EXPECT_EQ(sets, (std::vector<int>{1, 3}));

    // Both what a reset must clear and what it must keep is filled first, since a list that was
    // empty all along would prove nothing.
    Model().Stations.emplace_back();
    Model().FsIdList_Add(L"P1");
    Model().MyIdGenerator_Add(L"P1");
    Model().nForsightNo = 4;
    Model().SetDbApplicationRef(AddStation());
    AddPoints({L"P1"});
    Model().vecSets_Add();
    Model().SetMeasuredSetNb(2);
    Model().SetDistMeas(MRV::DistMeasureT::RLSetRun);
    Model().SetCurrentOrientAngle(1.0);
    Model().ResetModelData();
    EXPECT_TRUE(Model().Rows.empty());
    EXPECT_EQ(Model().vecPoints_size() + Model().vecSets_size(), 0);
    EXPECT_EQ(Model().GetMeasuredSetNb(), 0);
    EXPECT_EQ(Model().GetDistMeas(), MRV::DistMeasureT::Sets);
    EXPECT_EQ(Model().GetCurrentOrientAngle(), 0.0);
    EXPECT_EQ(Model().Stations.size(), 1U);
    // P1 is still in both identifier lists, one entry in each. They go only with clear_all_vec,
    // which in turn leaves the stations alone.
    EXPECT_EQ(Model().FsIdList.size() + Model().IdGenerator.size(), 2U);
    EXPECT_EQ(Model().nForsightNo, 4);
    EXPECT_FALSE(Model().GetDbApplicationRef().IsNull());

    Model().clear_all_vec();
    EXPECT_EQ(Model().FsIdList.size() + Model().IdGenerator.size(), 0U);
    EXPECT_EQ(Model().Stations.size(), 1U);
}

TEST_F(ModelStateTest, TheIdentifierGeneratorKeepsTheHighestNumberOfEachSeries) {
    struct CaseT {
        std::vector<const wchar_t*> added;
        std::vector<std::wstring> last; ///< GetLast of each series
        std::vector<std::wstring> next; ///< GetNext of each series
    };
    // A series is the text before the trailing digits, with upper and lower case kept apart: P1,
    // p2 and P3 make two series. The next number keeps the width of the last, so A009 leads to
    // A010, and grows when it must, as P99 leads to P100. Text without trailing digits starts no
    // series, whereas 123 is a series with no text before it.
    const CaseT cases[] = {
        {{L"P12"}, {L"P12"}, {L"P13"}},
        {{L"P12", L"P15"}, {L"P15"}, {L"P16"}},
        {{L"P12", L"P08"}, {L"P12"}, {L"P13"}},
        {{L"P99", L"P123"}, {L"P123"}, {L"P124"}},
        {{L"P100", L"P99"}, {L"P100"}, {L"P101"}},
        // A wider number starts the wider series, whatever it counts; one no wider follows only when it counts higher.
        {{L"P12", L"P012"}, {L"P012"}, {L"P013"}},
        {{L"P012", L"P12"}, {L"P012"}, {L"P013"}},
        {{L"P100", L"P0099"}, {L"P0099"}, {L"P0100"}},
        {{L"P0099", L"P100"}, {L"P100"}, {L"P101"}},
        {{L"P099"}, {L"P099"}, {L"P100"}},
        {{L"P99"}, {L"P99"}, {L"P100"}},
        {{L"T9"}, {L"T9"}, {L"T10"}},
        {{L"A009"}, {L"A009"}, {L"A010"}},
        {{L"A", L"A-B", L""}, {}, {}},
        {{L"123"}, {L"123"}, {L"124"}},
        {{L"P1", L"p2", L"P3"}, {L"P3", L"p2"}, {L"P4", L"p3"}},
    };
    for (const CaseT& each : cases) {
        Model().IdGenerator.clear();
        for (const wchar_t* id : each.added) {
            Model().MyIdGenerator_Add(id);
        }
        std::vector<std::wstring> last;
        std::vector<std::wstring> next;
        StringC id = L"unchanged";
        // GetLast returns false past the last series, which ends the loop. GetNext is asserted
        // because a series that has a last identifier must also have a next one at the same index.
        for (unsigned short index = 0; Model().MyIdGenerator_GetLast(index, id); ++index) {
            last.push_back(id.GetWide());
            ASSERT_TRUE(Model().MyIdGenerator_GetNext(index, id));
            next.push_back(id.GetWide());
        }
        EXPECT_EQ(last, each.last) << testing::PrintToString(each.added);
        EXPECT_EQ(next, each.next) << testing::PrintToString(each.added);
    }
    StringC untouched = L"unchanged";
    // The last case leaves two series, so index 9 has none: the call returns false and does not
    // touch the text passed in.
    EXPECT_FALSE(Model().MyIdGenerator_GetNext(9, untouched));
    EXPECT_EQ(untouched, StringC(L"unchanged"));

    // The first fore sight counts on from the station's own identifier, whatever stands before the
    // digits. BASE has no digits to count on from, so the result is empty.
    for (const auto& [station, first] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"ST7", L"ST8"}, {L"S-19", L"S-20"}, {L"BASE", L""}, {L"", L""}}) {
        Model().SetstrStationID(station);
        EXPECT_EQ(Model().MyIdGenerator_GetFirstFsId(), StringC(first)) << station;
    }

    Model().FsIdList_Add(L"P1");
    Model().FsIdList_Add(L"P1");
    EXPECT_EQ(Model().FsIdList.size(), 1U);
    EXPECT_TRUE(Model().FsIdList_IfMeasured(L"P1"));
    Model().FsIdList_Delete(L"P1");
    EXPECT_FALSE(Model().FsIdList_IfMeasured(L"P1"));
}

TEST_F(ModelStateTest, ThePointIsFoundWhereSetOneSawItTurnedByTheSetsShiftInThePresentFace) {
    MRV::MeasDataInfo faceII;
    faceII.PointId = L"P1";
    faceII.Hz = 3.5;
    faceII.V = 4.8;
    MRV::MeasDataInfo faceI = faceII;
    faceI.Hz = 0.4;
    faceI.V = 1.4;
    // The rows differ only in their angles, so the face has to be told from V: 4.8 is more than π
    // and means face II, 1.4 means face I. The face-II row comes first, so taking the first row of
    // the point would give the wrong direction.
    Model().Rows = {faceII, faceI};
    AddPoints({L"P1"});
    Model().SetMeasuredSetNb(1);
    Model().SetBackSightAngle(GEO::Pi / 2.0);

    double hz = 0.0;
    double v = 0.0;
    Model().SearchAngle(hz, v);
    EXPECT_DOUBLE_EQ(hz, 0.4 + GEO::Pi / 2.0) << "the face-I row of set 1";
    EXPECT_DOUBLE_EQ(v, 1.4);

    HOST::Simulator::SetFace(FaceKindT::FaceII);
    // No row belongs to P2, so the values passed in are now the starting direction and not just
    // outputs. Face II adds π to Hz and mirrors V about the full circle, so 1.5 becomes about
    // 4.783.
    Model().vecPoints_SetId(L"P2");
    hz = 0.1;
    v = 1.5;
    Model().SearchAngle(hz, v);
    EXPECT_DOUBLE_EQ(hz, 0.1 + GEO::Pi / 2.0 + GEO::Pi) << "no row: the given direction, shifted and in face II";
    EXPECT_DOUBLE_EQ(v, GEO::FullCircle - 1.5);
}

} // namespace
