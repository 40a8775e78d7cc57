#pragma once
// The online mode's objects in the city: the count of the city's drivers under the mode badge (it
// opens the list of the named drivers nearest the player), and the name labels over the traffic's
// named cars. The mode is simulated: the names are the traffic's, the count is invented, and no word
// says that other people are playing. Named objects: "OnlineCountButton" (its label shows the count),
// "DriversPanel" with "DriverRow1".."DriverRow5", and "NameLabel1".. over the cars.
namespace Platform {
class GameObject;
} // namespace Platform

namespace Vordane::Online {
class OnlineSystem;
}

namespace Vordane {

// `group` is the online mode's root; `traffic` the city's traffic, given its drivers' names here.
void BuildOnlineMode(Platform::GameObject& group, Online::OnlineSystem& traffic);

} // namespace Vordane
