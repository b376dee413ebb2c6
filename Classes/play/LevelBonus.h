#pragma once
// The score bonus of a player level, in percent, from the game's own table: levels below 0 read
// level 0, above 99 level 99.

int LevelBonusPercent(int level);
