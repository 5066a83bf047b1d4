#include "host/services/net/byte_buf.h"

#include <gtest/gtest.h>

namespace Tavrin::Transport {
namespace {

using Bytes = ByteBuf::Bytes;

TEST(ByteBuf, WritesBothByteOrdersAndReadsThemBack) {
    ByteBuf buf;
    buf.WriteByte(0x1ff).WriteShort(0x12345).WriteShortLE(-2).WriteInt(0x01020304).WriteIntLE(-5);
    EXPECT_EQ(buf.GetRaw(), (Bytes{0xff, 0x23, 0x45, 0xfe, 0xff, 1, 2, 3, 4, 0xfb, 0xff, 0xff, 0xff}));
    EXPECT_EQ(buf.Capacity(), 13) << "growth is exact";
    EXPECT_EQ(buf.ReadByte(), 0xff);
    EXPECT_EQ(buf.ReadShort(), 0x2345);
    EXPECT_EQ(buf.ReadShortLE(), -2);
    EXPECT_EQ(buf.ReadInt(), 0x01020304);
    EXPECT_EQ(buf.ReadIntLE(), -5);
    EXPECT_EQ(buf.ReadableBytes(), 0);
}

TEST(ByteBuf, ShortReadsGiveZeroAndStayPut) {
    ByteBuf buf(Bytes{1, 2, 3});
    EXPECT_EQ(buf.ReadInt(), 0);
    EXPECT_EQ(buf.ReaderIndex(), 0);
    EXPECT_EQ(buf.ReadShort(), 0x0102);
    EXPECT_EQ(buf.ReadShort(), 0);
    EXPECT_EQ(buf.ReadByte(), 3);
    EXPECT_EQ(buf.ReadByte(), 0);
    EXPECT_EQ(buf.ReaderIndex(), 3);
}

TEST(ByteBuf, GetsAndSetsTestTheCapacityNotTheWriterIndex) {
    ByteBuf buf(8);
    buf.SetInt(4, 0x0a0b0c0d);
    EXPECT_EQ(buf.GetInt(4), 0x0a0b0c0d);
    EXPECT_EQ(buf.GetIntLE(4), 0x0d0c0b0a);
    EXPECT_EQ(buf.GetInt(5), 0);
    EXPECT_EQ(buf.GetByte(-1), 0);
    EXPECT_EQ(buf.GetShort(7), 0);
    buf.SetShort(7, 0x7777).SetByte(8, 1).SetByte(-1, 1).SetInt(-2, 1);
    EXPECT_EQ(buf.GetRaw(), (Bytes{0, 0, 0, 0, 0x0a, 0x0b, 0x0c, 0x0d}));
    EXPECT_EQ(buf.WriterIndex(), 0);
    EXPECT_EQ(buf.Capacity(), 8);
}

TEST(ByteBuf, SetBytesWritesNothingForARangeOutsideEitherSide) {
    ByteBuf buf(4);
    const Bytes source{9, 8, 7};
    buf.SetBytes(2, source, 0, 3)
        .SetBytes(-1, source, 0, 1)
        .SetBytes(0, source, 2, 2)
        .SetBytes(0, source, -1, 1);
    EXPECT_EQ(buf.GetRaw(), (Bytes{0, 0, 0, 0}));
    buf.SetBytes(1, source, 1, 2);
    EXPECT_EQ(buf.GetRaw(), (Bytes{0, 8, 7, 0}));
}

TEST(ByteBuf, TextIsALengthThenUtf8) {
    struct Case {
        bool little_endian;
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {false, "", {0, 0}},
        {false, "\xC3\xA9", {0, 2, 0xc3, 0xa9}},
        {true, "\xC3\xA9", {2, 0, 0xc3, 0xa9}},
        {false,
         "a\xFF",
         {0, 4, 'a', 0xef, 0xbf, 0xbd}},  // A broken byte travels as the replacement character.
    };
    for (const auto& [little_endian, text, bytes] : cases) {
        ByteBuf buf;
        little_endian ? buf.WriteUTF8LE(text) : buf.WriteUTF8(text);
        EXPECT_EQ(buf.GetRaw(), bytes) << text;
        EXPECT_EQ(buf.Capacity(), static_cast<int>(bytes.size()));
        const std::string back = little_endian ? buf.ReadUTF8LE() : buf.ReadUTF8();
        EXPECT_EQ(back, text == "a\xFF" ? "a\xEF\xBF\xBD" : text);
        EXPECT_EQ(buf.ReadableBytes(), 0);
    }
}

TEST(ByteBuf, RefusesTextsItCannotCarry) {
    ByteBuf one(Bytes{7});
    EXPECT_EQ(one.ReadUTF8(), "") << "one readable byte is no length";
    EXPECT_EQ(one.ReaderIndex(), 0);

    ByteBuf negative(Bytes{0x80, 0, 'a'});
    EXPECT_THROW(negative.ReadUTF8(), ByteBufError);
    EXPECT_EQ(negative.ReaderIndex(), 2) << "the length stays consumed";

    // The storage holds the body, but the writer index says it was never written.
    ByteBuf stale(Bytes{0, 3, 'a', 'b', 'c'});
    stale.WriterIndex(4);
    EXPECT_THROW(stale.ReadUTF8(), ByteBufError);

    ByteBuf out;
    EXPECT_NO_THROW(out.WriteUTF8(std::string(ByteBuf::kMaxTextBytes, 'x')));
    const int written = out.WriterIndex();
    EXPECT_THROW(out.WriteUTF8(std::string(ByteBuf::kMaxTextBytes + 1, 'x')), ByteBufError);
    EXPECT_EQ(out.WriterIndex(), written);
    EXPECT_EQ(out.Capacity(), written) << "nothing grew";
}

TEST(ByteBuf, CopiesBetweenBuffersMoveBothPositions) {
    ByteBuf source(Bytes{1, 2, 3, 4});
    source.ReadByte();
    ByteBuf target(Bytes{9});
    target.WriteBytes(source, 2);
    EXPECT_EQ(target.ReadBuffer(), (Bytes{9, 2, 3}));
    EXPECT_EQ(source.ReaderIndex(), 3);
    EXPECT_THROW(target.WriteBytes(source, 2), ByteBufError) << "one byte is left";
    EXPECT_EQ(source.ReaderIndex(), 3);
    EXPECT_EQ(target.WriterIndex(), 3);
    target.WriteBytes(source);
    EXPECT_EQ(target.ReadBuffer(), (Bytes{9, 2, 3, 4}));
    target.WriteBytes(source, 0).WriteBytes(Bytes{}).WriteBytes(Bytes{5, 6, 7}, 1, 0);
    EXPECT_EQ(target.WriterIndex(), 4);
    target.WriteBytes(Bytes{5, 6, 7}, 1, 2);
    EXPECT_EQ(target.ReadBuffer(), (Bytes{9, 2, 3, 4, 6, 7}));
    EXPECT_THROW(target.WriteBytes(Bytes{5, 6, 7}, 2, 2), ByteBufError);
    EXPECT_THROW(target.WriteBytes(Bytes{5, 6, 7}, -1, 1), ByteBufError);
    EXPECT_THROW(ByteBuf(-1), ByteBufError);

    // A buffer's own bytes copied onto its end, growing it: the old storage is read before it goes.
    ByteBuf own(Bytes{1, 2, 3});
    own.WriteBytes(own.GetRaw()).WriteBytes(own.GetRaw(), 1, 2);
    EXPECT_EQ(own.ReadBuffer(), (Bytes{1, 2, 3, 1, 2, 3, 2, 3}));
}

TEST(ByteBuf, DuplicatesShareBytesUntilOneGrows) {
    ByteBuf first(4);
    first.WriteByte(1);
    ByteBuf second = first.Duplicate();
    second.SetByte(0, 7);
    EXPECT_EQ(first.GetByte(0), 7);
    EXPECT_EQ(second.ReadByte(), 7);
    EXPECT_EQ(first.ReaderIndex(), 0);

    ByteBuf copy = first.Copy();
    copy.SetByte(0, 3);
    EXPECT_EQ(first.GetByte(0), 7);

    second.WriteInt(0x01020304);  // Grows past 4: the duplicate gets storage of its own.
    second.SetByte(0, 5);
    EXPECT_EQ(first.GetByte(0), 7);
    EXPECT_EQ(second.Capacity(), 5);
}

TEST(ByteBuf, ReverseTurnsTheWholeStorage) {
    ByteBuf buf(8);
    buf.WriteByte(1).WriteByte(2).WriteByte(3).Reverse();
    EXPECT_EQ(buf.GetRaw(), (Bytes{0, 0, 0, 0, 0, 3, 2, 1}));
    EXPECT_EQ(buf.WriterIndex(), 3);
}

TEST(ByteBuf, PositionsMoveOnlyWhereTheOrderOfIndicesHolds) {
    ByteBuf buf(8);
    buf.WriterIndex(4);
    buf.ReaderIndex(5).ReaderIndex(-1);
    EXPECT_EQ(buf.ReaderIndex(), 0);
    buf.ReaderIndex(2).WriterIndex(1).WriterIndex(9);
    EXPECT_EQ(buf.WriterIndex(), 4);
    buf.SetIndex(3, 2).SetIndex(-1, 2).SetIndex(1, 9);
    EXPECT_EQ(buf.ReaderIndex(), 2);
    buf.SkipBytes(3).SkipBytes(-3);
    EXPECT_EQ(buf.ReaderIndex(), 2);
    buf.SkipBytes(2).SkipBytes(-1);
    EXPECT_EQ(buf.ReaderIndex(), 3);

    buf.MarkReaderIndex().MarkWriterIndex().SetIndex(0, 1).ResetReaderIndex();
    EXPECT_EQ(buf.ReaderIndex(), 0) << "the mark lies past the writer";
    buf.ResetWriterIndex().ResetReaderIndex();
    EXPECT_EQ(buf.WriterIndex(), 4);
    EXPECT_EQ(buf.ReaderIndex(), 3);
    buf.Clear();
    EXPECT_EQ(buf.ReadableBytes(), 0);
    EXPECT_EQ(buf.Capacity(), 8);
    EXPECT_EQ(buf.MaxWritableBytes(), 8);
    buf.Capacity(4).Capacity(10);
    EXPECT_EQ(buf.Capacity(), 10);
}

}  // namespace
}  // namespace Tavrin::Transport
