/*
 * Encodes RGB pictures to PNG files and decodes them back through libpng's simplified API. Write
 * encodes fully in memory before it touches the disk, then fills a temporary file and renames it
 * over the target. Read checks the size from the header before it allocates pixels. Both return
 * false with a text in `error` when a step fails, and Read leaves the caller's picture unchanged
 * in that case.
 */
#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
std::string Reason (const png_image& image)
{
    return image.message[0] != 0 ? std::string (image.message) : std::string ("unknown PNG error");
}
} // namespace

bool PngFile::Write (const std::string& path, const RgbImage& picture, std::string& error)
{
    // The encoder reads width * height * 3 bytes straight from the vector, so the byte count must
    // match exactly: a 2 x 2 picture needs 12.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > maxSide || picture.height > maxSide
        || picture.bytes.size() != (size_t) picture.width * (size_t) picture.height * 3)
    {
        error = "no picture to write to \"" + path + "\"";
        return false;
    }

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) picture.width;
    image.height = (png_uint_32) picture.height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the encoded size; the second one fills a
    // vector of that size. A row stride of 0 means rows packed without padding, as RgbImage keeps
    // them.
    if (! png_image_write_to_memory (&image, nullptr, &size, 0, picture.bytes.data(), 0, nullptr))
    {
        error = "cannot encode \"" + path + "\": " + Reason (image);
        return false;
    }
    std::vector<unsigned char> encoded (size);
    if (! png_image_write_to_memory (&image, encoded.data(), &size, 0, picture.bytes.data(), 0, nullptr))
    {
        error = "cannot encode \"" + path + "\": " + Reason (image);
        return false;
    }

    // Beside the target, so the rename stays on one file system.
    const std::filesystem::path target (path);
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path (".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp (temporary.data());
    if (fd < 0)
    {
        error = "cannot write \"" + path + "\": " + std::strerror (errno);
        return false;
    }
    // A screenshot is an ordinary file of the user's, not a private one as mkstemp makes it.
    const mode_t mask = ::umask (0);
    ::umask (mask);
    // The mask can only be read by setting it, hence the pair of umask calls above. With a mask of
    // 022 the file gets mode 0644.
    bool written = ::fchmod (fd, 0666 & ~mask) == 0;
    // write may take fewer bytes than offered, so the loop goes on from `done` until all are out;
    // an interrupted call is tried again.
    for (size_t done = 0; written && done < size;)
    {
        const auto n = ::write (fd, encoded.data() + done, size - done);
        if (n > 0)
            done += (size_t) n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            written = false;
    }
    const int writeErrno = errno;
    if (::fsync (fd) != 0)
        written = false;
    if (::close (fd) != 0)
        written = false;
    // The rename is only tried when everything before it succeeded, so a half-written file never
    // takes the target's name.
    if (! written || std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        error = "cannot write \"" + path + "\": " + std::strerror (written ? errno : writeErrno);
        std::remove (temporary.c_str());
        return false;
    }
    return true;
}

bool PngFile::Read (const std::string& path, RgbImage& picture, std::string& error)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_file (&image, path.c_str()))
    {
        error = "cannot read \"" + path + "\" as a PNG: " + Reason (image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > (png_uint_32) maxSide || image.height > (png_uint_32) maxSide)
    {
        // Only the header has been read here, so libpng still holds its reading state and must be
        // told to let go of it.
        png_image_free (&image);
        error = "\"" + path + "\" is " + std::to_string (image.width) + " x " + std::to_string (image.height)
              + " pixels, outside what is read (1 to " + std::to_string (maxSide) + " a side)";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    RgbImage read;
    read.Resize ((int) image.width, (int) image.height);
    // Alpha, where there is some, is laid on black.
    png_color black {};
    if (! png_image_finish_read (&image, &black, read.bytes.data(), 0, nullptr))
    {
        error = "cannot read \"" + path + "\" as a PNG: " + Reason (image);
        png_image_free (&image);
        return false;
    }
    picture = std::move (read);
    return true;
}

} // namespace platform
