// The shared library is the static core linked whole; this file only anchors the
// target. The exported names are fixed by exports.map.
