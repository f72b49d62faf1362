/*
 * Turns a shortcut description (ShellLinkData) into the bytes of a .lnk file and back, and wraps
 * both directions in TShellLink. EncodeShellLink appends a fixed header, a link info block and
 * counted strings to one buffer; DecodeShellLink walks the same order with a running position,
 * checking each length before it reads, and leaves the link info block to ParseLinkInfo.
 * TShellLink keeps the link in FData: the setters and Load fill it, and Save encodes it and writes
 * the file. Its methods report HResult codes, while the free functions below them return a Status
 * with a message.
 */
#include "platform/ShellLink.h"

#include <sys/stat.h>

#include <array>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Both the value of the file's first field, which the decoder insists on, and the offset at which
// the optional sections start.
constexpr uint32_t kHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} in its on-disk byte order.
constexpr std::array<unsigned char, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// A set bit means the section is present; a clear one means it takes no bytes at all, so a wrong
// flag would shift everything after it. kIsUnicode adds no section but doubles the width of the
// counted strings. The encoder never sets it, nor kHasLinkTargetIdList.
enum LinkFlag : uint32_t {
    kHasLinkTargetIdList = 0x1,
    kHasLinkInfo = 0x2,
    kHasName = 0x4,
    kHasRelativePath = 0x8,
    kHasWorkingDir = 0x10,
    kHasArguments = 0x20,
    kHasIconLocation = 0x40,
    kIsUnicode = 0x80,
};

// Seven 32-bit fields, 28 bytes. A header of 0x24 bytes or more has two further offsets, at 28 and
// 32, to UTF-16 forms of the base path and the suffix.
constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x2;
constexpr uint32_t kDriveFixed = 3;

// The Put functions append the low byte first by shifting, so the output does not depend on the
// host's byte order: 0x1234 becomes 34 12.
void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Overwrites four bytes that are already in out, for sizes and offsets known only after later data
// is appended; at + 4 must not exceed out.size().
void SetU32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bounds-checked little-endian view of the file.
class Cursor {
  public:
    // Keeps a view, not a copy, so the bytes must outlive the cursor.
    explicit Cursor(std::string_view bytes) : FBytes(bytes) {}
    bool Has(size_t at, size_t count) const {
        // Subtracts rather than adding at + count, which could wrap around for a huge count. With
        // 100 bytes, at 98 and count 4, it compares 4 with 2 and says no.
        return at <= FBytes.size() && count <= FBytes.size() - at;
    }
    // The readers do not check the range themselves: call Has for the bytes first.
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
    uint32_t U32(size_t at) const {
        // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        return static_cast<uint32_t>(Byte(at)) | (static_cast<uint32_t>(Byte(at + 1)) << 8) |
               (static_cast<uint32_t>(Byte(at + 2)) << 16) |
               (static_cast<uint32_t>(Byte(at + 3)) << 24);
    }
    uint64_t U64(size_t at) const { return U32(at) | (static_cast<uint64_t>(U32(at + 4)) << 32); }
    unsigned char Byte(size_t at) const { return static_cast<unsigned char>(FBytes[at]); }
    std::string_view Slice(size_t at, size_t count) const { return FBytes.substr(at, count); }

  private:
    std::string_view FBytes;
};

// UTF-16LE code units to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes) {
    std::string out;
    auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    // An odd last byte is dropped.
    const size_t units = bytes.size() / 2;
    auto unit = [&bytes](size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    for (size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) < 0xE000) {
            // A high and a low surrogate carry ten bits each: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600, put out as F0 9F 98 80. The extra ++i skips the low half,
            // which would otherwise be seen as unpaired.
            put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

// A NUL-terminated ANSI string inside [at, end); nullopt when unterminated.
std::optional<std::string> AnsiZ(const Cursor& c, size_t at, size_t end) {
    for (size_t i = at; i < end; ++i)
        if (c.Byte(i) == 0) return std::string(c.Slice(at, i - at));
    return std::nullopt;
}

// A NUL-terminated UTF-16 string inside [at, end), converted to Windows-1252.
std::optional<std::string> UnicodeZ(const Cursor& c, size_t at, size_t end) {
    // Steps by whole units from at, so a zero byte that is only half of a character does not end
    // the string; i + 1 < end keeps both bytes of the unit in range.
    for (size_t i = at; i + 1 < end; i += 2)
        if (c.U16(i) == 0) return Utf8ToAnsi(Utf16ToUtf8(c.Slice(at, i - at)));
    return std::nullopt;
}

// Sets out.path to base path plus suffix. The caller must have checked that size bytes from at lie
// in the file; offsets in the block count from at. out is changed only on success.
Status ParseLinkInfo(const Cursor& c, size_t at, size_t size, ShellLinkData& out) {
    // Makes the fixed fields below readable, the last of which ends at byte 28.
    if (size < kLinkInfoHeaderSize) return Status::Failure("link info too small");
    const size_t end = at + size;
    const uint32_t headerSize = c.U32(at + 4);
    const uint32_t flags = c.U32(at + 8);
    const uint32_t localBaseOffset = c.U32(at + 16);
    const uint32_t networkOffset = c.U32(at + 20);
    const uint32_t suffixOffset = c.U32(at + 24);
    if (headerSize < kLinkInfoHeaderSize || headerSize > size)
        return Status::Failure("bad link info header size");
    // Both sizes must reach 0x24 before the fields at 28 and 32 may be read.
    const bool unicode = headerSize >= 0x24 && size >= 0x24;
    // An offset must point past the header and before the end of the block; the string scans then
    // stop at end, so a missing NUL gives nullopt instead of a read into the next section.
    auto inside = [&](uint32_t offset) { return offset >= headerSize && offset < size; };

    std::optional<std::string> base;
    if (flags & kVolumeIdAndLocalBasePath) {
        if (unicode && c.U32(at + 28) != 0) {
            if (!inside(c.U32(at + 28))) return Status::Failure("bad unicode base path offset");
            base = UnicodeZ(c, at + c.U32(at + 28), end);
        } else {
            if (!inside(localBaseOffset)) return Status::Failure("bad base path offset");
            base = AnsiZ(c, at + localBaseOffset, end);
        }
    } else if (flags & kCommonNetworkRelativeLinkAndPathSuffix) {
        if (!inside(networkOffset) || !c.Has(at + networkOffset, 20))
            return Status::Failure("bad network link offset");
        const size_t net = at + networkOffset;
        const uint32_t netSize = c.U32(net);
        const uint32_t netNameOffset = c.U32(net + 8);
        // The check above covers only the 20 fixed bytes against the file; this one keeps the
        // whole network block inside the link info, so that the name can be scanned up to net +
        // netSize.
        if (netSize < 20 || netSize > end - net || netNameOffset >= netSize)
            return Status::Failure("bad network link");
        base = AnsiZ(c, net + netNameOffset, net + netSize);
        // The suffix comes without a leading separator: \\server\share and dir\a.txt must join as
        // \\server\share\dir\a.txt.
        if (base && !base->empty() && base->back() != '\\') *base += '\\';
    } else {
        return Status::Failure("link info without a path");
    }
    if (!base) return Status::Failure("unterminated base path");

    // Starts as an empty string, not nullopt, so that an absent suffix (offset 0) is not taken for
    // an unterminated one.
    std::optional<std::string> suffix = std::string();
    if (unicode && headerSize >= 0x24 && c.U32(at + 32) != 0) {
        if (!inside(c.U32(at + 32))) return Status::Failure("bad unicode suffix offset");
        suffix = UnicodeZ(c, at + c.U32(at + 32), end);
    } else if (suffixOffset != 0) {
        if (!inside(suffixOffset)) return Status::Failure("bad suffix offset");
        suffix = AnsiZ(c, at + suffixOffset, end);
    }
    if (!suffix) return Status::Failure("unterminated path suffix");
    out.path = *base + *suffix;
    return {};
}

// The constant is the seconds from 1601 to 1970, so the Unix epoch itself gives
// 116444736000000000. Nanoseconds are cut to whole 100 ns steps: 250 adds 2.
uint64_t FileTimeOf(const struct timespec& ts) {
    // 100-ns intervals since 1601-01-01; times before that are clamped to zero.
    const int64_t secs = static_cast<int64_t>(ts.tv_sec) + 11644473600LL;
    if (secs < 0) return 0;
    return static_cast<uint64_t>(secs) * 10000000ULL + static_cast<uint64_t>(ts.tv_nsec) / 100;
}

}  // namespace

// Fails, with nothing written, when the target is empty or a string cannot be stored. Strings go
// out as the single bytes they hold, since kIsUnicode stays clear.
StatusOr<std::string> EncodeShellLink(const ShellLinkData& data) {
    if (data.path.empty()) return Status::Failure("a link needs a target");
    uint32_t flags = kHasLinkInfo;
    if (!data.description.empty()) flags |= kHasName;
    if (!data.relativePath.empty()) flags |= kHasRelativePath;
    if (!data.workingDir.empty()) flags |= kHasWorkingDir;
    if (!data.arguments.empty()) flags |= kHasArguments;
    if (!data.iconLocation.empty()) flags |= kHasIconLocation;
    for (const std::string* s : {&data.description, &data.relativePath, &data.workingDir,
                                 &data.arguments, &data.iconLocation})
        if (s->size() > 0xFFFF || s->find('\0') != std::string::npos)
            return Status::Failure("a string longer than 65535 characters or holding NUL");
    // The target is stored up to a NUL, not with a count, so one inside it would cut the path
    // short on reading.
    if (data.path.find('\0') != std::string::npos) return Status::Failure("a target holding NUL");

    std::string out;
    PutU32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
    PutU32(out, flags);
    PutU32(out, data.fileAttributes);
    PutU64(out, data.creationTime);
    PutU64(out, data.accessTime);
    PutU64(out, data.writeTime);
    PutU32(out, data.fileSize);
    PutU32(out, static_cast<uint32_t>(data.iconIndex));
    PutU32(out, data.showCommand);
    PutU16(out, data.hotKey);
    PutU16(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);

    // LinkInfo: header, VolumeID, local base path, empty common path suffix.
    const size_t info = out.size();
    PutU32(out, 0);  // size, set below
    PutU32(out, kLinkInfoHeaderSize);
    PutU32(out, kVolumeIdAndLocalBasePath);
    PutU32(out, kLinkInfoHeaderSize);  // VolumeID follows the header
    PutU32(out, 0);                    // local base path offset, set below
    PutU32(out, 0);                    // no network link
    PutU32(out, 0);                    // common path suffix offset, set below
    PutU32(out, 0x11);                 // VolumeID size: 16 bytes and an empty label
    PutU32(out, kDriveFixed);
    PutU32(out, 0);     // serial number
    PutU32(out, 0x10);  // label offset
    out += '\0';
    // Offsets are measured from info, not from the start of the file. Header 28 and VolumeID 17
    // put the path at 45; for the eight characters of C:\a.txt the suffix is then at 54 and the
    // whole block is 55 bytes.
    SetU32(out, info + 16, static_cast<uint32_t>(out.size() - info));
    out += data.path;
    out += '\0';
    SetU32(out, info + 24, static_cast<uint32_t>(out.size() - info));
    out += '\0';
    SetU32(out, info, static_cast<uint32_t>(out.size() - info));

    // The order is part of the format, as the strings carry no tag, and must match the table in
    // DecodeShellLink.
    for (const std::string* s : {&data.description, &data.relativePath, &data.workingDir,
                                 &data.arguments, &data.iconLocation}) {
        if (s->empty()) continue;
        // The cast loses nothing, because longer strings were refused above; 65536 would have
        // become a count of 0.
        PutU16(out, static_cast<uint16_t>(s->size()));
        out += *s;
    }
    PutU32(out, 0);  // terminal block
    return out;
}

// Accepts the encoder's output and also what it does not write: a target ID list, UTF-16 strings
// and network paths. Any section that runs past the end of the bytes fails the whole decode.
StatusOr<ShellLinkData> DecodeShellLink(std::string_view bytes) {
    const Cursor c(bytes);
    if (!c.Has(0, kHeaderSize) || c.U32(0) != kHeaderSize) {
        return Status::Failure("not a shell link: bad header size");
    }
    for (size_t i = 0; i < kLinkClsid.size(); ++i) {
        if (c.Byte(4 + i) != kLinkClsid[i]) {
            return Status::Failure("not a shell link: wrong class identifier");
        }
    }
    ShellLinkData d;
    const uint32_t flags = c.U32(20);
    d.fileAttributes = c.U32(24);
    d.creationTime = c.U64(28);
    d.accessTime = c.U64(36);
    d.writeTime = c.U64(44);
    d.fileSize = c.U32(52);
    d.iconIndex = static_cast<int32_t>(c.U32(56));
    d.showCommand = c.U32(60);
    d.hotKey = c.U16(64);

    size_t pos = kHeaderSize;
    // The ID list is stepped over, not interpreted, so it cannot supply the target.
    if (flags & kHasLinkTargetIdList) {
        if (!c.Has(pos, 2) || !c.Has(pos + 2, c.U16(pos))) {
            return Status::Failure("truncated target ID list");
        }
        pos += 2 + c.U16(pos);
    }
    if (flags & kHasLinkInfo) {
        // The size field counts itself, hence the check from pos and not pos + 4. A size too small
        // to be real, even 0, passes here and is refused by ParseLinkInfo.
        if (!c.Has(pos, 4) || !c.Has(pos, c.U32(pos))) {
            return Status::Failure("truncated link info");
        }
        const uint32_t size = c.U32(pos);
        if (Status info = ParseLinkInfo(c, pos, size, d); !info.Ok()) return info;
        pos += size;
    }
    const bool unicode = (flags & kIsUnicode) != 0;
    const std::pair<uint32_t, std::string*> strings[] = {
        {kHasName, &d.description},          {kHasRelativePath, &d.relativePath},
        {kHasWorkingDir, &d.workingDir},     {kHasArguments, &d.arguments},
        {kHasIconLocation, &d.iconLocation},
    };
    for (const auto& [flag, target] : strings) {
        if (!(flags & flag)) continue;
        if (!c.Has(pos, 2)) {
            return Status::Failure("truncated string data");
        }
        const size_t count = c.U16(pos);
        // The count is in characters, not bytes: 5 takes 10 bytes in a Unicode link, and pos then
        // moves on by 12 with the count field.
        const size_t length = unicode ? 2 * count : count;
        if (!c.Has(pos + 2, length)) {
            return Status::Failure("truncated string data");
        }
        const std::string_view raw = c.Slice(pos + 2, length);
        *target = unicode ? Utf8ToAnsi(Utf16ToUtf8(raw)) : std::string(raw);
        pos += 2 + length;
    }
    // A relative path alone is enough here, though EncodeShellLink demands a full one.
    if (d.path.empty() && d.relativePath.empty()) {
        return Status::Failure("link without a target");
    }
    return d;
}

// Takes a Windows path, maps it to the host's and decodes what is there; each step that fails ends
// with its own message.
StatusOr<ShellLinkData> ReadShellLink(std::string_view linkFile) {
    const auto host = WindowsToHost(linkFile);
    if (!host) {
        return Status::Failure("no host path");
    }
    // Links are small; anything beyond a megabyte is not one of ours.
    const auto bytes = ReadHostFileLimited(*host, 1 << 20);
    if (!bytes) {
        return Status::Failure("cannot read the file");
    }
    return DecodeShellLink(*bytes);
}

HResult TShellLink::SetPath(std::string_view path) {
    if (path.empty() || path.size() >= kMaxPath) return kEInvalidArg;
    FData.path = std::string(path);
    // Cleared first, so that nothing recorded for an earlier target survives when the new one
    // cannot be found. The description, arguments and other strings are kept.
    FData.fileAttributes = 0;
    FData.creationTime = FData.accessTime = FData.writeTime = 0;
    FData.fileSize = 0;
    // The shell records what it finds at the target; a target that does not
    // exist yet (help links are made before the files) keeps zeros.
    if (const auto host = WindowsToHost(path)) {
        struct stat st;
        if (stat(host->c_str(), &st) == 0) {
            const uint32_t attrs = GetFileAttributes(path);
            // Attributes that cannot be had are stored as 0, and a file with only the normal
            // attribute is recorded as an archive file.
            FData.fileAttributes =
                attrs == kInvalidFileAttributes ? 0 : (attrs == kAttrNormal ? kAttrArchive : attrs);
            FData.creationTime = FileTimeOf(st.st_ctim);
            FData.accessTime = FileTimeOf(st.st_atim);
            FData.writeTime = FileTimeOf(st.st_mtim);
            // The field has 32 bits: a 5 GB target is stored as 0xFFFFFFFF, not as its low bits.
            FData.fileSize =
                st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
        }
    }
    return kSOk;
}

// Like the two setters below, refuses a string that reaches the limit and then leaves the old
// value in place; an empty string is accepted and drops the section from the encoded link.
HResult TShellLink::SetDescription(std::string_view description) {
    if (description.size() >= kMaxDescription) return kEInvalidArg;
    FData.description = std::string(description);
    return kSOk;
}

HResult TShellLink::SetWorkingDirectory(std::string_view dir) {
    if (dir.size() >= kMaxPath) return kEInvalidArg;
    FData.workingDir = std::string(dir);
    return kSOk;
}

HResult TShellLink::SetArguments(std::string_view arguments) {
    if (arguments.size() >= kMaxDescription) return kEInvalidArg;
    FData.arguments = std::string(arguments);
    return kSOk;
}

// Encodes before looking at the disk, so a link without a target fails with kEInvalidArg and no
// file is touched. remember decides whether linkFile becomes the current file, and that happens
// only after the write succeeded.
HResult TShellLink::Save(std::string_view linkFile, bool remember) {
    if (linkFile.empty() || linkFile.size() >= kMaxPath) return kEInvalidArg;
    const auto host = WindowsToHost(linkFile);
    if (!host) return kEPathNotFound;
    const auto bytes = EncodeShellLink(FData);
    if (!bytes.Ok()) return kEInvalidArg;
    // Saving never creates the folder: a missing folder is the caller's error.
    const size_t slash = host->find_last_of('/');
    struct stat st;
    if (slash == std::string::npos || stat(host->substr(0, slash).c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return kEPathNotFound;
    // A folder that already has the link's name cannot be replaced by a file.
    if (stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kEAccessDenied;
    if (!WriteHostFileAtomic(*host, *bytes).Ok()) return kEAccessDenied;
    if (remember) FCurrentFile = std::string(linkFile);
    return kSOk;
}

// Replaces all of FData, including fields set earlier, but only once the file has decoded; on
// failure the link and its current file stay as they were. Every cause is reported as kEFail,
// without the message from ReadShellLink.
HResult TShellLink::Load(std::string_view linkFile) {
    auto data = ReadShellLink(linkFile);
    if (!data.Ok()) return kEFail;
    FData = std::move(*data);
    FCurrentFile = std::string(linkFile);
    return kSOk;
}

}  // namespace platform
