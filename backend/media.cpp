/*
 * Keeps uploaded and generated media below one root folder under random names, and draws small PNG
 * pictures without an image library. An upload is first written under a name from newIncomingFile;
 * keep then moves it to its folder and returns a relative path, the same form that remove accepts.
 * KeptFiles groups such moves and on destruction removes the files it still lists. One table of
 * extensions decides both what a stored name may end in and which media type is reported for it.
 */
#include "media.h"

#include <sodium.h>

#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace party {

namespace {

std::string randomName()
{
    // sodium_init returns 1 when it has run before, so only a negative result is a failure. The
    // static makes the call once, even with several threads.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // 16 bytes make 32 hex digits, and sodium_bin2hex needs one more place for the closing zero.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return hex.data();
}

// Refusing everything but lower-case letters also keeps out "..", slashes and dots, so a folder
// name cannot lead outside uploads.
bool isPlainFolder(std::string_view folder)
{
    if (folder.empty())
        return false;
    for (const char c : folder)
        if (!std::islower(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The CRC-32 that PNG chunks require. The table is built on the first call and holds the remainder
// for each byte value, so the main loop takes a byte at a time instead of a bit.
std::uint32_t crc32(std::string_view bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, but the checksum covers type and data. An empty chunk such as
// IEND thus has length 0 and a checksum over its four letters.
void putChunk(std::string& out, std::string_view type, std::string_view data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out.append(body);
    putBigEndian(out, crc32(body));
}

// zlib stream of stored (uncompressed) deflate blocks: small demo pictures
// need no compressor.
std::string storedZlib(std::string_view raw)
{
    // The two header bytes read as one big-endian number, 30721, must be a multiple of 31; a
    // change to one needs a matching change to the other.
    std::string out{'\x78', '\x01'};
    size_t pos = 0;
    // Runs at least once, so empty input still gets the final block that a deflate stream must end
    // with.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, with
        // only the second marked last.
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        // Length and its complement go low byte first, unlike the big-endian checksum at the end
        // of the stream.
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(raw.substr(pos, n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which zlib readers check. For the single byte 97, a and
    // b both become 98, giving 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (const char ch : raw) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

Media::Media(std::filesystem::path root) : root_(std::move(root))
{
    std::filesystem::create_directories(root_);
    // Registration documents (PAN and Aadhaar cards) live here: the server's
    // own user only, whatever the umask.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    std::filesystem::create_directories(incomingDir());
    // Leftovers of uploads cut short when the server last stopped.
    std::error_code ec;
    // Must run before uploads begin, since it would take a file still being received for a
    // leftover. An entry that cannot be removed is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(incomingDir(), ec))
        std::filesystem::remove(entry.path(), ec);
}

std::filesystem::path Media::newIncomingFile() const { return incomingDir() / (randomName() + ".part"); }

std::string Media::keep(const UploadedFile& file, std::string_view folder) const
{
    if (!isPlainFolder(folder))
        throw std::invalid_argument("media folder must be a plain lower-case name");
    const std::string relative =
        "uploads/" + std::string(folder) + "/" + randomName() + allowedExtension(file.fileName);
    std::filesystem::create_directories(root_ / "uploads" / folder);
    // A rename moves the upload without copying it, but works only within one file system, so
    // incoming files must share that of the root. Afterwards nothing is left at file.path.
    std::filesystem::rename(file.path, root_ / relative);
    return relative;
}

// The extension needs its dot: ".png" is kept, whereas "png" is not recognised and the file gets
// none.
std::string Media::write(std::string_view bytes, std::string_view folder, std::string_view extension) const
{
    if (!isPlainFolder(folder))
        throw std::invalid_argument("media folder must be a plain lower-case name");
    const std::string relative = "uploads/" + std::string(folder) + "/" + randomName() + allowedExtension(extension);
    std::filesystem::create_directories(root_ / "uploads" / folder);
    std::ofstream out(root_ / relative, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + relative);
    return relative;
}

void Media::remove(std::string_view relative) const noexcept
{
    // Only names this class made: "uploads/<folder>/<name>", nothing else.
    const std::filesystem::path path{std::string(relative)};
    std::vector<std::string> parts;
    for (const auto& p : path)
        parts.push_back(p.string());
    // "uploads/../x" has three parts but fails the folder test, an absolute path has "/" as its
    // first part, and "uploads/offers/" ends in an empty name.
    if (parts.size() != 3 || parts[0] != "uploads" || !isPlainFolder(parts[1]) || parts[2].empty() ||
        parts[2].front() == '.')
        return;
    std::error_code ec;
    std::filesystem::remove(root_ / path, ec);
}

KeptFiles::~KeptFiles()
{
    for (const auto& p : paths_)
        media_.remove(p);
}

std::string KeptFiles::keep(const UploadedFile* file, std::string_view folder)
{
    if (!file)
        return {};
    // Listed only once the move has succeeded; if keep throws, the files listed earlier are still
    // removed by the destructor.
    paths_.push_back(media_.keep(*file, folder));
    return paths_.back();
}

namespace {

// What a party uploads: the pictures and videos of the client's pickers.
struct StoredType {
    std::string_view extension;
    std::string_view mediaType;
};
// Entries must be lower case with their dot, because storedTypeOf lowers the name's ending before
// it compares.
constexpr StoredType kStoredTypes[] = {
    {".png", "image/png"},   {".apng", "image/apng"},     {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},
    {".webp", "image/webp"}, {".gif", "image/gif"},       {".bmp", "image/bmp"},       {".tif", "image/tiff"},
    {".tiff", "image/tiff"}, {".mov", "video/quicktime"}, {".wmv", "video/x-ms-wmv"},  {".mkv", "video/x-matroska"},
    {".mp4", "video/mp4"},   {".webm", "video/webm"},     {".avi", "video/x-msvideo"}, {".mpeg", "video/mpeg"},
    {".mpg", "video/mpeg"},
};

const StoredType* storedTypeOf(std::string_view fileName)
{
    // Only the last dot counts: "a.tar.PNG" is looked up as ".png".
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    std::string ext;
    for (const char c : fileName.substr(dot))
        ext.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& type : kStoredTypes)
        if (type.extension == ext)
            return &type;
    return nullptr;
}

} // namespace

// The text comes from the table, not from the client's name: "photo.JPG" gives ".jpg", and an
// unlisted ending gives nothing.
std::string allowedExtension(std::string_view fileName)
{
    const auto* type = storedTypeOf(fileName);
    return type ? std::string(type->extension) : std::string();
}

std::string mediaTypeFor(const std::filesystem::path& file)
{
    const auto* type = storedTypeOf(file.filename().string());
    return type ? std::string(type->mediaType) : std::string("application/octet-stream");
}

// Colours are 0xRRGGBB; the picture runs diagonally from the first at the top left to the second
// at the bottom right. Both sizes must be at least 1, as PNG allows no empty picture.
std::string makePng(int width, int height, unsigned from, unsigned to)
{
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    const auto channel = [](unsigned colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            // Goes from 0 to 255: in a 4 by 3 picture the last pixel has x + y = 5, and 5 * 255 /
            // 5 is 255. The max avoids a division by zero for a single pixel.
            const int t = (x + y) * 255 / std::max(width + height - 2, 1);
            for (const int shift : {16, 8, 0})
                raw.push_back(static_cast<char>((channel(from, shift) * (255 - t) + channel(to, shift) * t) / 255));
        }
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Passed as a list because the zero bytes would end a plain string literal early.
    header.append({'\x08', '\x02', '\x00', '\x00', '\x00'}); // 8-bit RGB
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}

} // namespace party
