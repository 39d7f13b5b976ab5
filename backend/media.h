#pragma once

#include "endpoint.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace party {

// The stored media below the media folder: uploads are kept under generated
// names in "uploads/<folder>/", and answers name them by that relative path,
// which the server serves back under "/API/".
class Media {
public:
    explicit Media(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Where multipart file parts are written while a request is read. Its
    // name begins with a dot, and such names are never served.
    std::filesystem::path incomingDir() const { return root_ / ".incoming"; }
    std::filesystem::path newIncomingFile() const;

    // Moves an uploaded file to "uploads/<folder>/<random>.<ext>" and returns
    // that relative path. The client's file name only lends its extension,
    // and only one of the allowed types.
    std::string keep(const UploadedFile& file, std::string_view folder) const;
    // Writes bytes as a new file the same way (demo data).
    std::string write(std::string_view bytes, std::string_view folder, std::string_view extension) const;
    // Removes a stored file named by its relative path; anything that is not
    // a plain path below "uploads/" is ignored.
    void remove(std::string_view relative) const noexcept;

private:
    std::filesystem::path root_;
};

// Files kept for a request that are removed again unless the request
// succeeds, so that a refusal after the upload leaves nothing behind.
class KeptFiles {
public:
    explicit KeptFiles(const Media& media) : media_(media) {}
    ~KeptFiles();
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;

    // The relative path of the kept file, or empty when there is no file.
    std::string keep(const UploadedFile* file, std::string_view folder);
    void commit() { paths_.clear(); }

private:
    const Media& media_;
    std::vector<std::string> paths_;
};

// The extension of a client's file name, lower case with its dot (".png"),
// when it is one of the picture or video types a party uploads; empty for
// anything else, which is then stored without one and served as plain bytes.
std::string allowedExtension(std::string_view fileName);
// The Content-Type a stored file is served with, from its extension; never a
// type a browser would run as a document (HTML, SVG).
std::string mediaTypeFor(const std::filesystem::path& file);

// A small RGB PNG with a diagonal blend of two colours, for demo pictures.
std::string makePng(int width, int height, unsigned from, unsigned to);

} // namespace party
