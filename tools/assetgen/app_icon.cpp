/*
 * Paints one 1024-pixel picture, a keep clipped into a shield, and saves a smoothly scaled copy
 * for each entry of the size list, in a folder named after that size. The writer takes its sizes
 * only from that list, so a size added there gets its file with no other change here. Writing
 * stops at the first failure, and icons saved before it stay on disk.
 */
#include "tools/assetgen/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <filesystem>

#include "tools/assetgen/buildings.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// The icon at its largest; the smaller sizes are scaled from it, so that each shows the same picture.
QImage MasterIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    art::Smooth(p);
    const QColor house(52, 84, 160);
    const double s = size;
    QPainterPath shield;
    shield.moveTo(s * 0.08, s * 0.06);
    shield.lineTo(s * 0.92, s * 0.06);
    shield.quadTo(s * 0.94, s * 0.72, s * 0.5, s * 0.97);
    shield.quadTo(s * 0.06, s * 0.72, s * 0.08, s * 0.06);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, art::Shade(house, 0.15));
    g.setColorAt(1, art::Shade(house, -0.55));
    // The edge scales with the picture: 32 pixels wide at 1024, which comes down to half a pixel
    // in the 16-pixel icon.
    p.setPen(QPen(QColor(212, 175, 55), s / 32));
    p.setBrush(g);
    p.drawPath(shield);
    // The keep on its footprint, its black ground left out.
    QImage keep = art::KeepPicture(160, 130, QColor(200, 40, 40)).convertToFormat(QImage::Format_ARGB32);
    // The test is on colour alone: (7, 7, 7) turns transparent wherever it lies, while (8, 0, 0)
    // stays. The conversion to ARGB32 above gives the pixels the alpha this writes.
    for (int y = 0; y < keep.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keep.scanLine(y));
        for (int x = 0; x < keep.width(); ++x)
            if (qRed(row[x]) < 8 && qGreen(row[x]) < 8 && qBlue(row[x]) < 8)
                row[x] = qRgba(0, 0, 0, 0);
    }
    p.setClipPath(shield);
    p.drawImage(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72 * 130 / 160), keep);
    return icon;
}

} // namespace

const std::vector<int>& AppIconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

bool WriteAppIcons(const std::string& folder, std::string* error) {
    const QImage master = MasterIcon(1024);
    for (int size : AppIconSizes()) {
        const std::filesystem::path dir =
            std::filesystem::path(folder) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const QImage icon = master.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const std::string file = (dir / "orbhold.png").string();
        // A folder that exists already sets no error, so a second run overwrites its icons.
        if (ec || !icon.save(QString::fromStdString(file), "PNG")) {
            if (error)
                *error = "can't write " + file;
            return false;
        }
    }
    return true;
}

} // namespace assetgen
