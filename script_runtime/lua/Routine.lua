-- Coroutine helpers. A coroutine started with Routine.Start runs at once up to its first wait;
-- each wait hands it to an engine routine on the host's behaviour, which resumes it when the
-- wait is over. A waiting coroutine is anchored by the host; an error inside it is logged
-- with its traceback.
local native = __hall_native
local running, yield, create = coroutine.running, coroutine.yield, coroutine.create

Routine = {}

local function wait(kind, arg)
  local co, isMain = running()
  if co == nil or isMain then error('Routine waits must run inside a coroutine started with Routine.Start', 3) end
  if native.Wait(co, kind, arg) then return yield() end
end

function Routine.Start(fn, ...)
  if type(fn) ~= 'function' then error('bad argument #1 to \'Start\' (function expected, got ' .. type(fn) .. ')', 2) end
  local co = create(fn)
  native.Resume(co, ...)
  return co
end

function Routine.Wait(seconds) return wait('seconds', tonumber(seconds) or 0) end
function Routine.WaitRealtime(seconds) return wait('realtime', tonumber(seconds) or 0) end
function Routine.Frames(n)
  n = math.max(1, math.floor(tonumber(n) or 1))
  return wait('frames', n)
end
function Routine.WaitFixed() return wait('fixed') end
function Routine.EndOfFrame() return wait('endofframe') end
function Routine.Await(operation) return wait('operation', operation) end
function Routine.Stop(co) if co ~= nil then native.Stop(co) end end
