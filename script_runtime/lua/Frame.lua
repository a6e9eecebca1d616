-- The scripts' per-frame lists. Adds and removes are queued and applied when the list next
-- runs, so changing a list inside one of its callbacks takes effect from the next frame.
-- One failing callback is logged with its traceback and the others still run.
local native = __hall_native
local traceback, xpcall, remove = debug.traceback, xpcall, table.remove

Frame = {}

local function newList() return {items = {}, ops = {}} end
local lists = {update = newList(), late = newList(), fixed = newList()}

local function queue(list, add, fn, self)
  if type(fn) ~= 'function' then error('bad argument #1 (function expected, got ' .. type(fn) .. ')', 3) end
  list.ops[#list.ops + 1] = {add = add, fn = fn, self = self}
end

local function indexOf(items, fn, self)
  for i = 1, #items do
    local it = items[i]
    if it.fn == fn and it.self == self then return i end
  end
end

local function apply(list)
  local ops = list.ops
  if #ops == 0 then return end
  list.ops = {}
  local items = list.items
  for _, op in ipairs(ops) do
    local at = indexOf(items, op.fn, op.self)
    if op.add then
      if not at then items[#items + 1] = {fn = op.fn, self = op.self} end
    elseif at then
      remove(items, at)
    end
  end
end

local function run(list)
  apply(list)
  local items = list.items
  for i = 1, #items do
    local it = items[i]
    local ok, err
    if it.self ~= nil then ok, err = xpcall(it.fn, traceback, it.self) else ok, err = xpcall(it.fn, traceback) end
    if not ok then native.LogError(tostring(err)) end
  end
end

function Frame.AddUpdate(fn, self) queue(lists.update, true, fn, self) end
function Frame.RemoveUpdate(fn, self) queue(lists.update, false, fn, self) end
function Frame.AddLateUpdate(fn, self) queue(lists.late, true, fn, self) end
function Frame.RemoveLateUpdate(fn, self) queue(lists.late, false, fn, self) end
function Frame.AddFixedUpdate(fn, self) queue(lists.fixed, true, fn, self) end
function Frame.RemoveFixedUpdate(fn, self) queue(lists.fixed, false, fn, self) end

-- Called by the host's per-frame driver.
function Frame._Update() run(lists.update) end
function Frame._LateUpdate() run(lists.late) end
function Frame._FixedUpdate() run(lists.fixed) end
-- How many callbacks a list holds once its queued changes are applied (diagnostics).
function Frame._Count(name) local l = lists[name] apply(l) return #l.items end
