-- The lobby's widgets: a number text that rolls from 0 to 1234567 in one second (the log shows
-- its start, its middle and its end), and a dropdown filled by DropdownUI whose caption is logged.
local log = require('common.log')

local widgets = {}

local function roll()
  local node = Engine.Node.New('Score')
  local label = node:AddComponent(Engine.UI.Text)
  local roller = node:AddComponent(NumberRoller)
  roller.text = '0'
  roller:RollTo(1234567LL, 1)
  log.info('number roller start: %s', label.text)
  local start = Engine.Time.time
  local half = false
  while roller:GetFinalNum() ~= 1234567LL or label.text ~= '1,234,567' do
    if not half and Engine.Time.time - start >= 0.5 then
      half = true
      log.info('number roller half: %s', label.text)
    end
    Routine.Frames(1)
  end
  log.info('number roller end: %s', label.text)
end

local function dropdown()
  local node = Engine.Node.New('Rooms')
  local dd = node:AddComponent(Engine.UI.Dropdown)
  local caption = Engine.Node.New('Label')
  caption.transform:SetParent(node.transform, false)
  dd.captionText = caption:AddComponent(Engine.UI.Text)
  local picked
  DropdownUI.AddDropdownOnValueChange(node, function(i) picked = i end)
  DropdownUI.SetDropdown(node, 1, {'初级场', '中级场', '高级场'}, nil)
  log.info('dropdown caption: %s', dd.captionText.text)
  DropdownUI.SetCurrentNode(node, 2)
  log.info('dropdown caption after choosing %d: %s', picked, dd.captionText.text)
end

function widgets.Run()
  dropdown()
  roll()
end

return widgets
