-- The lobby's list screens from one template: a grid of 50 items, 3 per line, in a 500-high
-- view (18 cells made, refilled after a jump to the bottom); a pager of four pages sent to
-- page 2; a list scroller fed by its controller over 100 items and jumped to item 40.
local log = require('common.log')

local lists = {}

local function component(root, path, class)
  return root:Find(path).node:GetComponent(class)
end

function lists.Show()
  local root = HostCore.ResourceManager.LoadPrefab('lobby', 'lists')
  if not root then
    log.warn('lobby lists template missing')
    return
  end
  local grid = component(root, 'GridView', UIGridView)
  local filled = {}
  grid:AddChangeItemListener(function(cell, index) filled[#filled + 1] = index end)

  local pager = component(root, 'Pages', PageView)
  pager.OnPageChanged = function(page) log.info('pager: page %d (host slot)', page) end
  pager:AddItemEventListener(function(page) log.info('pager: page %d (script)', page) end)
  pager:pageTo(2)

  local controller = component(root, 'Controller', ScrollerController)
  local shown = {}
  controller:AddChangeItemListener(function(cell, data, index) shown[#shown + 1] = data end)
  controller:AddRycycleAction(function(cell) end)
  controller:InitScroller(100)
  shown = {}
  controller:JumpToDataIndex(40, 0, 0, false)
  log.info('scroller: %d items, jumped to item 40, now showing %s', controller.myScroller.NumberOfCells,
           table.concat(shown, ','))

  Routine.Start(function()
    Routine.Frames(1)  -- the grid builds on its first frame
    log.info('grid: %d cells made for %d items, %d per line', root:Find('GridView/Content').childCount,
             grid.childCount, grid.MaxPerLine)
    filled = {}
    grid:BackBottom()
    log.info('grid: after BackBottom filled %s', table.concat(filled, ','))
  end)
end

return lists
