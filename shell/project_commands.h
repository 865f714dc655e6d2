// What the project commands decide from a file name alone: the kind of file by its extension
// text, and the names of a TGA sequence made for the host's DPS video.
#pragma once

#include <string>

namespace projectnames {

// An upper-cased copy for the extension tests. The second byte of a double-byte character is
// kept as it is: it may fall among the Latin letters and would name another character.
std::string UpperCopy(const std::string& path);
// True when the upper-cased copy holds the text anywhere (C:\OLD.LST.ACG holds ".LST").
bool Holds(const std::string& upper, const char* text);

// A name that can be opened or written as given: at most `limit` bytes, whole GBK characters
// that the code page maps, and none of the wildcards a name never holds. Empty when it can;
// else the reason, in the operator's words.
std::string NameRefusal(const std::string& path, size_t limit);

// The TGA sequence and the video of a DPS clip on drive P:. The sequence goes into a folder
// named as the clip with the extension ".DPS": P:\TGA\CLIP.TGA gives P:\TGA\CLIP.DPS\CLIP.TGA
// and P:\TGA\CLIP gives P:\TGA\CLIP.DPS\CLIP. The video is the path with its first "P:\TGA\"
// turned into "P:\DPS\" and its first ".TGA" into ".DPS". Both keep the case the operator
// gave; the texts are found regardless of case.
struct DpsNames {
    std::string sequenceBase;
    std::string video;
};
DpsNames DpsSequenceNames(const std::string& path);

}  // namespace projectnames
