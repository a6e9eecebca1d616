-- The fish game's entry: spawns its pond from the module's own bundle.
local log = require('common.log')

local game = {}

function game.Enter()
  local pond = HostCore.ResourceManager.LoadPrefab('scene', 'pond')
  if pond then log.info('fish: pond spawned with %d children', pond.childCount) end
  HostCore.SoundManager.PlaySound('click', 0.5, 'lobby')
end

return game
