#pragma once
// The path the autopilot drives: the level's driving line (centre of the road with the
// speed for each stretch, written into the scene by the level generator), or, in a level
// without one, the middle of the road traced from the spawn point past the checkpoint
// gates to the finish, at a careful speed.
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace stunts {

class AutopilotLine {
public:
    struct Point {
        glm::vec3 pos{0.0f};
        float speed = 0;  // m/s to drive at here
        float along = 0;  // metres from the first point, on the ground plane
    };

    // From a scene's "drivingLine" setting: [[x, y, z, speed], ...]. Empty when absent;
    // throws sky::ContentError naming `file` and the entry when it is malformed.
    static AutopilotLine fromSettings(const nlohmann::json& settings, const std::string& file = {});
    // The height of the road under a point, or false where there is none.
    using GroundProbe = std::function<bool(const glm::vec3& above, float& height)>;
    // Follows the middle of the road from `start` (facing `heading`) past each waypoint in
    // turn, feeling for the road's edges a few metres ahead; across a gap it goes on
    // toward the next waypoint. Speeds come from how sharply the road bends.
    static AutopilotLine traceRoad(const glm::vec3& start, const glm::vec3& heading,
                                   const std::vector<glm::vec3>& waypoints, const GroundProbe& ground);

    // Straight from point to point (a course of rings or targets on open ground), every
    // few metres, at up to `cruise` m/s and slower where it bends; `endSpeed` at the last
    // point (0: come to a stop there).
    static AutopilotLine through(const std::vector<glm::vec3>& points, float cruise, float endSpeed);

    bool empty() const { return points_.size() < 2; }
    // A driving line from the generator already slows down ahead of every slower stretch
    // (and knows where a flight must not be braked); a traced line does not.
    bool planned() const { return planned_; }
    float length() const { return points_.empty() ? 0.0f : points_.back().along; }
    const std::vector<Point>& points() const { return points_; }

    // Metres along the line of the point nearest to `p` (ground plane), searching a
    // window after `hint` (a segment index the caller keeps between calls), and the whole
    // line when nothing in the window is near.
    float project(const glm::vec3& p, size_t& hint) const;
    glm::vec3 positionAt(float along) const;
    float speedAt(float along) const;
    // The lowest speed a car braking at `braking` m/s^2 must keep to between `along`
    // and `along + ahead` so as to meet every slower stretch in time.
    float brakingSpeed(float along, float ahead, float braking) const;

private:
    void add(const glm::vec3& pos, float speed);
    void speedsFromBends(float top, float corner);
    size_t segmentAt(float along) const;
    std::vector<Point> points_;
    bool planned_ = false;
};

}  // namespace stunts
