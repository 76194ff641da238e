/*
 * Checks the archive as a byte format by writing typed values, building a second archive from the
 * bytes alone and reading them back. Reads must follow the order and types of the writes, because
 * each value is stored with a tag for its type. A read that does not fit throws ArchiveErrorC and
 * leaves the position where it was.
 */
#include "ARC_Archive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ArchiveTest, ValuesComeBackInTheirOrderAndTypes) {
    ARC::ArchiveC archive;
    archive.WriteString(L"ST1 東京");
    archive.WriteInt(-17387);
    archive.WriteDouble(0.000004848136811095); // one second of arc
    archive.WriteBool(true);
    archive.WriteString(L"");
    archive.WriteDouble(-0.0);

    ARC::ArchiveC stored(archive.GetBytes());
    EXPECT_EQ(stored.ReadString().GetWide(), L"ST1 東京");
    EXPECT_EQ(stored.ReadInt(), -17387);
    EXPECT_EQ(stored.ReadDouble(), 0.000004848136811095);
    EXPECT_TRUE(stored.ReadBool());
    EXPECT_TRUE(stored.ReadString().IsEmpty());
    // Plain comparison would not do here, since -0.0 == 0.0 holds; only the sign bit shows that it
    // was kept.
    EXPECT_TRUE(std::signbit(stored.ReadDouble()));
    EXPECT_THROW(stored.ReadInt(), ARC::ArchiveErrorC);
}

TEST(ArchiveTest, AnArchiveReadsTheSameOnEveryPlatform) {
    ARC::ArchiveC archive;
    archive.WriteInt(0x01020304);
    archive.WriteBool(false);
    // The length 7 is given because the literal holds a zero byte. It is split before the B since
    // B is a hex digit and would be read as part of the \x01 escape.
    EXPECT_EQ(archive.GetBytes(), std::string("I\x04\x03\x02\x01"
                                              "B\x00",
                                              7));
}

TEST(ArchiveTest, AValueOfAnotherTypeOrAShortArchiveThrowsAndReadsNothing) {
    ARC::ArchiveC archive;
    archive.WriteInt(3);
    archive.WriteString(L"Operator");
    ARC::ArchiveC stored(archive.GetBytes());
    EXPECT_THROW(stored.ReadDouble(), ARC::ArchiveErrorC);
    EXPECT_THROW(stored.ReadString(), ARC::ArchiveErrorC);
    EXPECT_EQ(stored.ReadInt(), 3) << "the failed reads took nothing";

    // Every proper prefix must fail. The integer takes 5 bytes, so cuts 0 to 4 throw in ReadInt
    // and later ones in ReadString.
    for (std::size_t cut = 0; cut < archive.GetBytes().size(); ++cut) {
        ARC::ArchiveC damaged(archive.GetBytes().substr(0, cut));
        EXPECT_THROW(
            {
                damaged.ReadInt();
                damaged.ReadString();
            },
            ARC::ArchiveErrorC)
            << "cut after " << cut << " bytes";
    }
    // The tag is the right one, so it is the value byte 2 that gets refused.
    ARC::ArchiveC notBool(std::string("B\x02", 2));
    EXPECT_THROW(notBool.ReadBool(), ARC::ArchiveErrorC);
}

} // namespace
