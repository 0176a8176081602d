/*
 * Implements a VelqSurface whose C callbacks log every call into calls_ and keep a pen table, the
 * selected pen's colour and a current position, so that each lineTo also yields a coloured
 * Segment. The constructor registers the callbacks with this object as context and keeps the
 * handle the library draws through. The destructor releases it, which is why copying is deleted.
 * The stream operators let failed comparisons print readable calls.
 */
#include "recording_surface.h"

#include <algorithm>
#include <iterator>

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "rgb(" << int(colour.red) << "," << int(colour.green) << "," << int(colour.blue) << ")";
}

std::ostream& operator<<(std::ostream& out, const SurfaceCall& call)
{
    // Indexed by SurfaceCall::Kind, so the order must follow the enum's.
    static const char* const names[] = {"createPen", "selectPen", "deletePen", "moveTo", "lineTo"};
    out << names[call.kind];
    if (call.kind == SurfaceCall::CreatePen)
        return out << "(" << call.colour << ") -> " << call.pen;
    if (call.kind == SurfaceCall::MoveTo || call.kind == SurfaceCall::LineTo)
        return out << "(" << call.x << "," << call.y << ")";
    return out << "(" << call.pen << ")";
}

std::ostream& operator<<(std::ostream& out, const Segment& segment)
{
    return out << segment.colour << " (" << segment.from.x << "," << segment.from.y << ")-(" << segment.to.x << ","
               << segment.to.y << ")";
}

RecordingSurface::RecordingSurface()
{
    VelqSurface surface{};
    surface.context = this;
    surface.createPen = [](void* context, uint8_t red, uint8_t green, uint8_t blue) {
        auto& self = *static_cast<RecordingSurface*>(context);
        // Pen handles count up from nextPen_, which starts at 100, and are never reused within one
        // surface.
        const uint32_t pen = self.nextPen_++;
        const Rgb colour{red, green, blue};
        self.pens_.push_back({pen, colour});
        self.calls_.push_back({SurfaceCall::CreatePen, pen, 0, 0, colour});
        return pen;
    };
    surface.selectPen = [](void* context, uint32_t pen) {
        auto& self = *static_cast<RecordingSurface*>(context);
        self.calls_.push_back({SurfaceCall::SelectPen, pen, 0, 0, {}});
        // The default pen draws black. A handle not in pens_ is logged but refused with 0, leaving
        // the selection and colour unchanged.
        Rgb colour = kBlack;
        if (pen != kDefaultPen) {
            const auto found
                = std::find_if(self.pens_.begin(), self.pens_.end(), [&](const Pen& p) { return p.handle == pen; });
            if (found == self.pens_.end())
                return uint32_t{0};
            colour = found->colour;
        }
        // Returns the previously selected pen, kDefaultPen at first, so the library can put it
        // back when it is done.
        const uint32_t former = self.selected_;
        self.selected_ = pen;
        self.colour_ = colour;
        return former;
    };
    surface.deletePen = [](void* context, uint32_t pen) {
        auto& self = *static_cast<RecordingSurface*>(context);
        self.calls_.push_back({SurfaceCall::DeletePen, pen, 0, 0, {}});
        // Only removes the pen from the table; if it was selected, selected_ and colour_ stay as
        // they were.
        std::erase_if(self.pens_, [&](const Pen& p) { return p.handle == pen; });
    };
    surface.moveTo = [](void* context, int32_t x, int32_t y) {
        auto& self = *static_cast<RecordingSurface*>(context);
        self.calls_.push_back({SurfaceCall::MoveTo, 0, x, y, {}});
        self.position_ = {x, y};
    };
    surface.lineTo = [](void* context, int32_t x, int32_t y) {
        auto& self = *static_cast<RecordingSurface*>(context);
        self.calls_.push_back({SurfaceCall::LineTo, 0, x, y, {}});
        // The segment takes the colour selected at that moment. After selecting a yellow pen,
        // moveTo(10,114) then lineTo(11,114) records a yellow segment (10,114)-(11,114).
        self.segments_.push_back({self.colour_, self.position_, {x, y}});
        self.position_ = {x, y};
    };
    // A return of 0 means the library refused the record or its table was full; the registration
    // test relies on seeing that 0.
    handle_ = VelqRegisterSurface(&surface);
}

RecordingSurface::~RecordingSurface()
{
    VelqReleaseSurface(handle_);
}

std::vector<Segment> RecordingSurface::segmentsIn(Rgb colour) const
{
    std::vector<Segment> result;
    std::copy_if(segments_.begin(), segments_.end(), std::back_inserter(result),
                 [&](const Segment& s) { return s.colour == colour; });
    return result;
}

// Pens, selection and position are kept, so a following draw continues on the same surface state
// and only its own calls are seen.
void RecordingSurface::clear()
{
    calls_.clear();
    segments_.clear();
}
