// A drawing surface that records every call the library makes on it, and the
// segments those calls put on the screen, for tests of the trace drawing.
#ifndef TESTS_DEVLINK_RECORDING_SURFACE_H
#define TESTS_DEVLINK_RECORDING_SURFACE_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "velqlib32.h"

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kCyan{0, 255, 255};

struct SurfaceCall {
    enum Kind { CreatePen, SelectPen, DeletePen, MoveTo, LineTo } kind;
    uint32_t pen = 0; // created, selected or deleted pen
    int32_t x = 0;
    int32_t y = 0;
    Rgb colour{}; // CreatePen
    bool operator==(const SurfaceCall&) const = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// One line-to: from the current position to the end, with the selected pen's colour.
struct Segment {
    Rgb colour;
    Point from;
    Point to;
    bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& colour);
std::ostream& operator<<(std::ostream& out, const SurfaceCall& call);
std::ostream& operator<<(std::ostream& out, const Segment& segment);

class RecordingSurface {
public:
    static constexpr uint32_t kDefaultPen = 7000;

    RecordingSurface();
    ~RecordingSurface();
    RecordingSurface(const RecordingSurface&) = delete;
    RecordingSurface& operator=(const RecordingSurface&) = delete;

    uint32_t deviceContext() const { return handle_; }
    const std::vector<SurfaceCall>& calls() const { return calls_; }
    // Every segment drawn since the last clear, in order.
    const std::vector<Segment>& segments() const { return segments_; }
    std::vector<Segment> segmentsIn(Rgb colour) const;
    uint32_t selectedPen() const { return selected_; }
    size_t livePens() const { return pens_.size(); }
    void clear();

private:
    struct Pen {
        uint32_t handle;
        Rgb colour;
    };

    uint32_t handle_ = 0;
    uint32_t nextPen_ = 100;
    uint32_t selected_ = kDefaultPen;
    Rgb colour_ = kBlack;
    Point position_;
    std::vector<Pen> pens_;
    std::vector<SurfaceCall> calls_;
    std::vector<Segment> segments_;
};

#endif
