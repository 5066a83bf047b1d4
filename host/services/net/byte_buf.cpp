#include "host/services/net/byte_buf.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/utf8.h"

namespace Tavrin::Transport {
namespace {

/// Malformed sequences become the replacement character, so a peer never receives broken text.
std::string WellFormed(std::string_view text) { return engine::EncodeUtf8(engine::DecodeUtf8(text)); }

bool Inside(long long from, long long count, long long size) {
    return from >= 0 && count >= 0 && from + count <= size;
}

}  // namespace

ByteBuf::ByteBuf(int capacity) {
    if (capacity < 0) throw ByteBufError("a buffer cannot have a negative capacity");
    data_ = std::make_shared<Bytes>(static_cast<std::size_t>(capacity));
}

ByteBuf::ByteBuf(Bytes content) : data_(std::make_shared<Bytes>(std::move(content))), writer_(Capacity()) {}

ByteBuf& ByteBuf::Capacity(int new_capacity) {
    if (new_capacity > Capacity()) {
        auto grown = std::make_shared<Bytes>(static_cast<std::size_t>(new_capacity));
        std::copy(data_->begin(), data_->end(), grown->begin());
        data_ = std::move(grown);
    }
    return *this;
}

ByteBuf& ByteBuf::ReaderIndex(int index) {
    if (index >= 0 && index <= writer_) reader_ = index;
    return *this;
}

ByteBuf& ByteBuf::WriterIndex(int index) {
    if (index >= reader_ && index <= Capacity()) writer_ = index;
    return *this;
}

ByteBuf& ByteBuf::SetIndex(int reader, int writer) {
    if (reader >= 0 && reader <= writer && writer <= Capacity()) {
        reader_ = reader;
        writer_ = writer;
    }
    return *this;
}

ByteBuf& ByteBuf::MarkReaderIndex() {
    mark_reader_ = reader_;
    return *this;
}

ByteBuf& ByteBuf::MarkWriterIndex() {
    mark_writer_ = writer_;
    return *this;
}

ByteBuf& ByteBuf::ResetReaderIndex() {
    if (mark_reader_ <= writer_) reader_ = mark_reader_;
    return *this;
}

ByteBuf& ByteBuf::ResetWriterIndex() {
    if (mark_writer_ >= reader_) writer_ = mark_writer_;
    return *this;
}

ByteBuf& ByteBuf::SkipBytes(int count) {
    const long long moved = static_cast<long long>(reader_) + count;
    if (moved >= 0 && moved <= writer_) reader_ = static_cast<int>(moved);
    return *this;
}

ByteBuf& ByteBuf::Clear() {
    reader_ = writer_ = mark_reader_ = mark_writer_ = 0;
    return *this;
}

ByteBuf::Bytes ByteBuf::ReadBuffer() const {
    return Bytes(data_->begin() + reader_, data_->begin() + writer_);
}

ByteBuf& ByteBuf::WriteBytes(ByteBuf& source) { return WriteBytes(source, source.ReadableBytes()); }

ByteBuf& ByteBuf::WriteBytes(ByteBuf& source, int length) {
    if (length <= 0) return *this;
    if (length > source.ReadableBytes()) throw ByteBufError("the source buffer holds fewer readable bytes");
    // Read from the source before growing: the source may share this storage.
    const auto source_data = source.data_;
    const int from = source.reader_;
    Grow(length);
    std::memmove(data_->data() + writer_, source_data->data() + from, static_cast<std::size_t>(length));
    writer_ += length;
    source.reader_ += length;
    return *this;
}

ByteBuf& ByteBuf::WriteBytes(std::span<const std::uint8_t> source) {
    return WriteBytes(source, 0, static_cast<int>(source.size()));
}

ByteBuf& ByteBuf::WriteBytes(std::span<const std::uint8_t> source, int offset, int length) {
    if (length <= 0) return *this;
    if (!Inside(offset, length, static_cast<long long>(source.size())))
        throw ByteBufError("the copy runs past the end of its source");
    // The source may be this storage: growth must not free it before the copy.
    const std::shared_ptr<Bytes> kept = WritableBytes() < length ? data_ : nullptr;
    Grow(length);
    std::memmove(data_->data() + writer_, source.data() + offset, static_cast<std::size_t>(length));
    writer_ += length;
    return *this;
}

std::uint8_t ByteBuf::GetByte(int index) const { return static_cast<std::uint8_t>(Get(index, 1, false)); }

ByteBuf& ByteBuf::SetByte(int index, int value) {
    return Set(index, static_cast<std::uint32_t>(value), 1, false);
}

ByteBuf& ByteBuf::SetBytes(int index, std::span<const std::uint8_t> source, int from, int length) {
    if (!Inside(index, length, Capacity()) || !Inside(from, length, static_cast<long long>(source.size())))
        return *this;
    std::memmove(data_->data() + index, source.data() + from, static_cast<std::size_t>(length));
    return *this;
}

ByteBuf ByteBuf::Copy() const {
    ByteBuf copy = *this;
    copy.data_ = std::make_shared<Bytes>(*data_);
    return copy;
}

ByteBuf& ByteBuf::Reverse() {
    std::reverse(data_->begin(), data_->end());
    return *this;
}

std::uint32_t ByteBuf::Get(int index, int size, bool little_endian) const {
    return Inside(index, size, Capacity()) ? Load(index, size, little_endian) : 0;
}

ByteBuf& ByteBuf::Set(int index, std::uint32_t value, int size, bool little_endian) {
    if (Inside(index, size, Capacity())) Store(index, value, size, little_endian);
    return *this;
}

std::string ByteBuf::ReadText(bool little_endian) {
    const int length = ReadableBytes() >= 2 ? static_cast<std::int16_t>(Read(2, little_endian)) : 0;
    if (length < 0) throw ByteBufError("a text cannot have a negative length");
    // The length bytes stay consumed: the text after them is what is broken.
    if (length > ReadableBytes()) throw ByteBufError("a text runs past the written bytes");
    const auto* first = reinterpret_cast<const char*>(data_->data() + reader_);
    reader_ += length;
    return WellFormed(std::string_view(first, static_cast<std::size_t>(length)));
}

ByteBuf& ByteBuf::WriteText(std::string_view text, bool little_endian) {
    const std::string bytes = WellFormed(text);
    if (bytes.size() > kMaxTextBytes) throw ByteBufError("a text longer than 32767 bytes cannot be written");
    const int length = static_cast<int>(bytes.size());
    Grow(2 + length);
    Store(writer_, static_cast<std::uint32_t>(length), 2, little_endian);
    std::memcpy(data_->data() + writer_ + 2, bytes.data(), bytes.size());
    writer_ += 2 + length;
    return *this;
}

void ByteBuf::GrowStorage(int count) {
    const long long needed = static_cast<long long>(writer_) + count;
    if (needed > std::numeric_limits<int>::max()) throw ByteBufError("a buffer cannot grow past 2 GiB");
    Capacity(static_cast<int>(needed));
}

}  // namespace Tavrin::Transport
