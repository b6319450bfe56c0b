// Framebuffer.cpp: the screen's pixel store and its locked accessors.
#include "platform/host/Framebuffer.h"

#include "platform/host/PngFile.h"

#include <cassert>

namespace bt::host {

namespace {
// Stores the screen as one block of pixels whose row stride is the current width, starting out
// white. Size and pixels change together under the mutex, and the readers here take it too, so
// none sees a half-finished resize.
constexpr uint32_t kWhite = 0x00FFFFFF;
}

Framebuffer::Framebuffer(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite)
{
    assert(width > 0 && height > 0);
}

uint32_t Framebuffer::pixel(int x, int y) const
{
    std::lock_guard lock(m_mutex);
    // Checked under the lock, so the bounds belong to the pixels being read.
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return 0;
    }
    return m_pixels[static_cast<std::size_t>(y) * width() + x];
}

std::vector<uint32_t> Framebuffer::copyPixels() const
{
    std::lock_guard lock(m_mutex);
    return m_pixels;
}

void Framebuffer::resize(int width, int height)
{
    assert(width > 0 && height > 0);
    std::lock_guard lock(m_mutex);
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite);
}

bool Framebuffer::writePng(const std::string& path, std::string* error) const
{
    Image image;
    {
        // Only the copy is made under the lock; the file is written afterwards, so drawing does
        // not wait for the disk.
        std::lock_guard lock(m_mutex);
        image.width = width();
        image.height = height();
        image.pixels = m_pixels;
    }
    return writePngFile(path, image, error);
}

}  // namespace bt::host
