#pragma once
// Refuses a free-roam scene whose missions cannot be played, as it loads: a marker not
// named by a mission index, a mission type without a title, thumbnail or target icon,
// fewer than three difficulty names, a course template without a LevelManager or with
// fewer than two ring positions. The error names the file, the object and the field.
namespace sky {
class Scene;
}

namespace stunts {

// Throws sky::ContentError on the first fault found.
void checkMissionContent(sky::Scene& scene);

}  // namespace stunts
