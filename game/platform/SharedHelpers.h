// Helpers every screen shares: numbers, the server's date-times, countdowns, property names, strings.
#pragma once

#include <ctime>
#include <string>

#include "engine/base/Color.h"

std::string KorConvertIntToStr(long long v);

// Date-times are integers whose decimal digits read yyyyMMddHHmmss (local time). A field whose
// digits lie beyond the end of the text reads as 0.
int GetYear(long long v);
int GetMonth(long long v);
int GetDay(long long v);
int GetHour(long long v);
int GetMinute(long long v);
int GetSecond(long long v);
// The time of day in seconds.
float I64ToSec(long long v);
// A zeroed tm holding the six fields.
struct tm DateTimeToTM(long long v);
// Seconds from a to b, both read as local time; the daylight-saving flag is left to mktime, so a
// span across a clock change is not an hour off.
double GetSecondDiff(long long a, long long b);
int StrToDay(const char* text);
float DayToSec(float days);
float SecToDay(float secs);

// Countdown "hh : mm : ss" of a number of seconds; "00 : 00" for a negative value. The text of an
// autoreleased engine string (valid for this frame).
const char* ConvertTime(int secs);

eng::Color3B GetPropertyColor(const char* key);
// The UTF-8 name of a player property ("hp", "rp", "combo_win", "rank_score"), else the key itself.
const char* GetPropertyName(const char* key);

// 2 x n lower-case hexadecimal digits.
std::string to_hex(const unsigned char* data, int n);
// Replaces every occurrence left to right; replaced text is not searched again. An empty from
// leaves s unchanged.
void StringReplace(std::string& s, std::string from, std::string to);
// A GBK text longer than len bytes is cut to len - 1 bytes (odd length) or len - 2 (even) and
// gets "..."; a cut that would split a two-byte character keeps that character out.
std::string ConvertUserName(const char* text, int len);
// Letters and digits kept, space as "+", every other byte as "%XX".
std::string UrlUTF8(const char* text);
