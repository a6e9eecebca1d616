-- A 1,000-item list over a few pooled rows: the script fills each placed row and hears each
-- row given back while it moves the list's normalised position; a toggle heard through
-- UIEvent; two colliders passing through each other heard through CollisionTriggerUtility.
local log = require('common.log')

local recycling = {}

local function showList(root)
  local list = root:Find('List').node:GetComponent(Engine.UI.WendleVerticalRect)
  local placed, back = 0, 0
  list:AddChangeItemListener(function(cell, index)
    cell.node.name = tostring(index)
    placed = placed + 1
  end)
  list:ToPoolItemListenner(function(cell, index) back = back + 1 end)
  list.totalCount = 1000
  list:RefillCells()
  log.info('list: %d rows placed for %d items', placed, list.totalCount)
  for _, at in ipairs({0.25, 0.5, 0.999}) do
    list.verticalNormalizedPosition = at
    Routine.Frames(2)
    local content = list.content
    log.info('list at %.2f: rows %s..%s shown, %d placed and %d given back so far', at,
      content:GetChild(0).node.name, content:GetChild(content.childCount - 1).node.name, placed, back)
  end
end

local function toggle(root)
  local sound = root:Find('Sound')
  UIEvent.AddToggleValueChange(sound, function(on) log.info('toggle reported by UIEvent: %s', tostring(on)) end)
  local t = sound.node:GetComponent(Engine.UI.Toggle)
  t.isOn = not t.isOn
end

local function collide()
  local reef = Engine.Node.New('Reef')
  reef:AddComponent(Engine.SphereCollider).isTrigger = true
  local ship = Engine.Node.New('Ship')
  ship.transform.position = Vector3.New(-3, 0, 0)
  ship:AddComponent(Engine.SphereCollider)
  ship:AddComponent(Engine.RigidBody).velocity = Vector3.New(6, 0, 0)
  local slots = CollisionTriggerUtility.Get(reef.transform)
  slots.onTriggerEnter = function(me, it) log.info('%s entered %s', it.name, me.name) end
  slots.onTriggerExit = function(me, it) log.info('%s left %s', it.name, me.name) end
  Routine.Wait(1.2)
  Engine.Object.Destroy(ship)
  Engine.Object.Destroy(reef)
end

function recycling.Run()
  local root = HostCore.ResourceManager.LoadPrefab('lobby', 'list')
  if not root then
    log.warn('list template missing')
    return
  end
  toggle(root)
  showList(root)
  collide()
  Engine.Object.Destroy(root.node)
end

return recycling
