// The Lua scripts the Redis directory runs, each one atomic in Redis. A pool is one hash per region and
// version: room name -> "server<US>host<US>port<US>players<US>capacity<US>open<US>listed" (US = byte 31). A
// room counts only while its server's heartbeat key "mw:alive:<server>" lives; readers drop the others.
#pragma once

namespace moorwake::netsvc::redis_scripts {

// KEYS[1] pool; ARGV name, entry, server, mode ("add": only a free name; "put": also the server's own entry).
inline constexpr const char* PUT = R"lua(
local old = redis.call('HGET', KEYS[1], ARGV[1])
if old then
  local owner = string.match(old, '^([^\31]*)')
  local mine = owner == ARGV[3]
  local alive = redis.call('EXISTS', 'mw:alive:' .. owner) == 1
  if ARGV[4] == 'add' and (mine or alive) then return 0 end
  if not mine and alive then return 0 end
end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
return 1
)lua";

// KEYS[1] pool; ARGV name, server. Only the server's own entry goes.
inline constexpr const char* REMOVE = R"lua(
local old = redis.call('HGET', KEYS[1], ARGV[1])
if old and string.match(old, '^([^\31]*)') == ARGV[2] then redis.call('HDEL', KEYS[1], ARGV[1]) end
return 1
)lua";

// KEYS[1] pool. The live entries as name, entry, name, entry...; the dead ones are removed.
inline constexpr const char* LIST = R"lua(
local all = redis.call('HGETALL', KEYS[1])
local out = {}
local alive = {}
for i = 1, #all, 2 do
  local owner = string.match(all[i + 1], '^([^\31]*)')
  if alive[owner] == nil then alive[owner] = redis.call('EXISTS', 'mw:alive:' .. owner) == 1 end
  if alive[owner] then
    out[#out + 1] = all[i]
    out[#out + 1] = all[i + 1]
  else
    redis.call('HDEL', KEYS[1], all[i])
  end
end
return out
)lua";

// KEYS[1] pool; ARGV name. The live entry, or nil.
inline constexpr const char* LOCATE = R"lua(
local entry = redis.call('HGET', KEYS[1], ARGV[1])
if not entry then return false end
local owner = string.match(entry, '^([^\31]*)')
if redis.call('EXISTS', 'mw:alive:' .. owner) == 1 then return entry end
redis.call('HDEL', KEYS[1], ARGV[1])
return false
)lua";

// KEYS[1] pool; ARGV fresh name, fresh entry (both empty: no new room). Random matchmaking's one decision:
// of the live, listed, open rooms with a free place the one with the most players, its count raised for the
// player on the way; else the fresh room, unless its name is held by a live server. Answers name, entry,
// created ("1" or "0"), or nil.
inline constexpr const char* TAKE_RANDOM_PLACE = R"lua(
local all = redis.call('HGETALL', KEYS[1])
local alive = {}
local bestName, best, bestPlayers = nil, nil, -1
for i = 1, #all, 2 do
  local f = {string.match(all[i + 1], '^([^\31]*)\31([^\31]*)\31(%d+)\31(%d+)\31(%d+)\31([01])\31([01])$')}
  if #f == 7 then
    if alive[f[1]] == nil then alive[f[1]] = redis.call('EXISTS', 'mw:alive:' .. f[1]) == 1 end
    if not alive[f[1]] then
      redis.call('HDEL', KEYS[1], all[i])
    else
      local players = tonumber(f[4])
      if f[6] == '1' and f[7] == '1' and players < tonumber(f[5]) and players > bestPlayers then
        bestName, best, bestPlayers = all[i], f, players
      end
    end
  end
end
if bestName then
  best[4] = tostring(bestPlayers + 1)
  local entry = table.concat(best, '\31')
  redis.call('HSET', KEYS[1], bestName, entry)
  return {bestName, entry, '0'}
end
if ARGV[1] == '' then return false end
local old = redis.call('HGET', KEYS[1], ARGV[1])
if old then
  local owner = string.match(old, '^([^\31]*)')
  if redis.call('EXISTS', 'mw:alive:' .. owner) == 1 then return false end
end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
return {ARGV[1], ARGV[2], '1'}
)lua";

} // namespace moorwake::netsvc::redis_scripts
