#pragma once
// Marker indices shared by the page marker rows: an index outside [0, count) reads 0.
namespace paging {
inline int WithinMarkers(int index, int count) { return index >= 0 && index < count ? index : 0; }
}
