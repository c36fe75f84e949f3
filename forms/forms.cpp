// The forms-input engine: records, definition, masks, validation and the input loop.
