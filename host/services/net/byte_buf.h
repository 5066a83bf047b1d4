#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Transport {

/// A read or write that the buffer refuses: the caller sees it, the buffer is left as it was.
class ByteBufError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// A growable byte buffer with separate read and write positions, big-endian unless the name ends in LE.
///
/// Short data is not an error: a read with too few readable bytes gives 0 and does not move, a get or set
/// outside the storage gives 0 or writes nothing. Only copies past a source's end, texts that do not fit
/// and impossible sizes throw.
///
/// The storage is shared by `Duplicate` and adopted by the array constructor; growth replaces it with an
/// array of exactly the needed size, which leaves a duplicate on the old one.
class ByteBuf {
public:
    using Bytes = std::vector<std::uint8_t>;
    /// The longest text that a 16-bit length can announce.
    static constexpr int kMaxTextBytes = 32767;

    ByteBuf() : ByteBuf(0) {}
    explicit ByteBuf(int capacity);
    /// Adopts the bytes as they are: all of them readable.
    explicit ByteBuf(Bytes content);

    int Capacity() const { return static_cast<int>(data_->size()); }
    ByteBuf& Capacity(int new_capacity);
    int ReadableBytes() const { return writer_ - reader_; }
    int WritableBytes() const { return Capacity() - writer_; }
    int MaxWritableBytes() const { return WritableBytes(); }

    int ReaderIndex() const { return reader_; }
    int WriterIndex() const { return writer_; }
    ByteBuf& ReaderIndex(int index);
    ByteBuf& WriterIndex(int index);
    ByteBuf& SetIndex(int reader, int writer);
    ByteBuf& MarkReaderIndex();
    ByteBuf& MarkWriterIndex();
    ByteBuf& ResetReaderIndex();
    ByteBuf& ResetWriterIndex();
    ByteBuf& SkipBytes(int count);
    ByteBuf& Clear();

    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(Read(1, false)); }
    std::int16_t ReadShort() { return static_cast<std::int16_t>(Read(2, false)); }
    std::int16_t ReadShortLE() { return static_cast<std::int16_t>(Read(2, true)); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(Read(4, false)); }
    std::int32_t ReadIntLE() { return static_cast<std::int32_t>(Read(4, true)); }
    std::string ReadUTF8() { return ReadText(false); }
    std::string ReadUTF8LE() { return ReadText(true); }
    /// A copy of the readable bytes; nothing is consumed.
    Bytes ReadBuffer() const;

    ByteBuf& WriteByte(int value) { return Write(static_cast<std::uint32_t>(value), 1, false); }
    ByteBuf& WriteShort(int value) { return Write(static_cast<std::uint32_t>(value), 2, false); }
    ByteBuf& WriteShortLE(int value) { return Write(static_cast<std::uint32_t>(value), 2, true); }
    ByteBuf& WriteInt(std::int32_t value) { return Write(static_cast<std::uint32_t>(value), 4, false); }
    ByteBuf& WriteIntLE(std::int32_t value) { return Write(static_cast<std::uint32_t>(value), 4, true); }
    ByteBuf& WriteUTF8(std::string_view text) { return WriteText(text, false); }
    ByteBuf& WriteUTF8LE(std::string_view text) { return WriteText(text, true); }
    /// Moves all of the source's readable bytes here.
    ByteBuf& WriteBytes(ByteBuf& source);
    /// Moves `length` of the source's readable bytes here; more than it holds is refused.
    ByteBuf& WriteBytes(ByteBuf& source, int length);
    ByteBuf& WriteBytes(std::span<const std::uint8_t> source);
    ByteBuf& WriteBytes(std::span<const std::uint8_t> source, int offset, int length);

    std::uint8_t GetByte(int index) const;
    std::int16_t GetShort(int index) const { return static_cast<std::int16_t>(Get(index, 2, false)); }
    std::int16_t GetShortLE(int index) const { return static_cast<std::int16_t>(Get(index, 2, true)); }
    std::int32_t GetInt(int index) const { return static_cast<std::int32_t>(Get(index, 4, false)); }
    std::int32_t GetIntLE(int index) const { return static_cast<std::int32_t>(Get(index, 4, true)); }

    ByteBuf& SetByte(int index, int value);
    ByteBuf& SetShort(int index, int value) {
        return Set(index, static_cast<std::uint32_t>(value), 2, false);
    }
    ByteBuf& SetShortLE(int index, int value) {
        return Set(index, static_cast<std::uint32_t>(value), 2, true);
    }
    ByteBuf& SetInt(int index, std::int32_t value) {
        return Set(index, static_cast<std::uint32_t>(value), 4, false);
    }
    ByteBuf& SetIntLE(int index, std::int32_t value) {
        return Set(index, static_cast<std::uint32_t>(value), 4, true);
    }
    /// Writes nothing unless both the source range and the target range lie inside their storage.
    ByteBuf& SetBytes(int index, std::span<const std::uint8_t> source, int from, int length);

    /// Its own storage, same positions and marks.
    ByteBuf Copy() const;
    /// The same storage, positions of its own.
    ByteBuf Duplicate() const { return *this; }
    /// Turns the whole storage around, bytes past the writer index included.
    ByteBuf& Reverse();
    /// The storage itself.
    Bytes& GetRaw() { return *data_; }
    const Bytes& GetRaw() const { return *data_; }

private:
    // The fixed-width reads and writes are inline: codecs call them per field.
    std::uint32_t Read(int size, bool little_endian) {
        if (ReadableBytes() < size) return 0;
        const std::uint32_t value = Load(reader_, size, little_endian);
        reader_ += size;
        return value;
    }
    std::uint32_t Get(int index, int size, bool little_endian) const;
    ByteBuf& Write(std::uint32_t value, int size, bool little_endian) {
        Grow(size);
        Store(writer_, value, size, little_endian);
        writer_ += size;
        return *this;
    }
    ByteBuf& Set(int index, std::uint32_t value, int size, bool little_endian);
    std::string ReadText(bool little_endian);
    ByteBuf& WriteText(std::string_view text, bool little_endian);
    /// Makes room for `count` more bytes at the writer index, to exactly that size.
    void Grow(int count) {
        if (count > WritableBytes()) GrowStorage(count);
    }
    void GrowStorage(int count);
    void Store(int index, std::uint32_t value, int size, bool little_endian) {
        std::uint8_t* const bytes = data_->data() + index;
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * (little_endian ? i : size - 1 - i)));
    }
    std::uint32_t Load(int index, int size, bool little_endian) const {
        const std::uint8_t* const bytes = data_->data() + index;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(bytes[i]) << (8 * (little_endian ? i : size - 1 - i));
        return value;
    }

    std::shared_ptr<Bytes> data_;
    int reader_ = 0;
    int writer_ = 0;
    int mark_reader_ = 0;
    int mark_writer_ = 0;
};

}  // namespace Tavrin::Transport
